// The sound system: makes sounds, plays them on its virtual channels and owns the mixer and the banks.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Common.h"

// Makes a system; call init next and release at the end. Every system call is made on one (main) thread.
FMOD_RESULT FMOD_System_Create(FMOD::System** system);

namespace FMOD {

class Bank;
class ChannelTable;
class Mixer;
class SdlOutput;

class System {
public:
    // Starts mixing on maxchannels (1-32) virtual channels: through the audio device, or offline when flags
    // hold FMOD_INIT_OFFLINE or MELVARIN_AUDIO=offline is set. extradriverdata is unused.
    FMOD_RESULT init(int maxchannels, FMOD_INITFLAGS flags, void* extradriverdata);

    // Frees sounds released earlier once the mixing thread has let go of them; call it each frame.
    FMOD_RESULT update();

    // Stops the output, frees every sound, bank and the system itself.
    FMOD_RESULT release();

    // A MIDI clip from memory (FMOD_OPENMEMORY, exinfo's length and dlsname); the bytes are copied.
    FMOD_RESULT createSound(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                            Sound** sound);

    // A stream fed by exinfo's callbacks (FMOD_OPENUSER): 16-bit PCM, 1 or 2 channels, at its own rate.
    FMOD_RESULT createStream(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                             Sound** sound);

    // Starts sound on a free channel (FMOD_CHANNEL_FREE), taking the oldest when all are busy.
    FMOD_RESULT playSound(FMOD_CHANNELINDEX channelid, Sound* sound, bool paused, Channel** channel);

    // DSP effects are not offered: FMOD_ERR_UNSUPPORTED and a null dsp.
    FMOD_RESULT createDSPByType(FMOD_DSP_TYPE type, DSP** dsp);

    // Offline only: renders frames of interleaved stereo float at 44.1 kHz into out. It may run on a thread
    // of its own, which then is the mixing thread.
    FMOD_RESULT mix(float* out, unsigned int frames);

private:
    friend FMOD_RESULT(::FMOD_System_Create)(System** system);
    friend class Channel;
    friend class Sound;

    System();
    ~System();

    FMOD_RESULT releaseSound(Sound* sound);
    FMOD_RESULT setChannelVolume(int slot, uint32_t generation, float volume);
    FMOD_RESULT setChannelPaused(int slot, uint32_t generation, bool paused);
    FMOD_RESULT stopChannel(int slot, uint32_t generation);
    FMOD_RESULT channelPosition(int slot, uint32_t generation, unsigned int* position, FMOD_TIMEUNIT unit);
    // A bank and its load, which may still be running on a worker thread.
    struct BankLoad {
        std::string path;                            // the bank file
        std::future<std::unique_ptr<Bank>> pending;  // the background load, valid until taken
        std::unique_ptr<Bank> bank;                  // the loaded bank, null until taken or when it failed
        FMOD_RESULT result = FMOD_OK;                // the load's result, written by the load
    };

    BankLoad* findBank(const std::string& path);
    // Begins loading the bank at path on a worker thread, unless it is loaded or loading.
    void startBankLoad(const std::string& path);
    // The bank at path: loaded now, or waited for when it is loading; null with result set when it fails.
    Bank* bankFor(const char* path, FMOD_RESULT& result);
    Sound* keep(Sound* sound);
    void collect();

    bool offline_ = false;                    // no device: the caller pulls with mix
    std::unique_ptr<Mixer> mixer_;            // null until init
    std::unique_ptr<ChannelTable> channels_;  // the main thread's view of the slots
    std::unique_ptr<SdlOutput> output_;       // the device, when not offline
    std::vector<std::unique_ptr<BankLoad>>
        banks_;                   // one a bank path, loaded on first use or in the background
    std::vector<Sound*> sounds_;  // sounds not yet released (owned)
    std::vector<std::pair<uint64_t, Sound*>>
        released_;  // released sounds and the command count that frees them
};

}  // namespace FMOD
