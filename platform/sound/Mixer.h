// The one mixer: the main thread posts commands and controls, the mixing thread renders 256-frame blocks.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "ClipVoice.h"
#include "Limiter.h"
#include "MixFormat.h"
#include "SpscQueue.h"
#include "StreamVoice.h"

namespace FMOD {

// A request from the main thread, carried out at the start of the next block.
struct MixerCommand {
    enum Type : uint8_t { Play, Stop, Release };
    Type type;  // start a play on slot, stop the play of generation on slot, or end all of sound's plays
    int slot;   // channel slot (Play, Stop)
    uint32_t generation;  // the play's generation (Play, Stop)
    Sound* sound;         // the sound to play or release (Play, Release)
};

class Mixer {
public:
    // A mixer of count channel slots.
    explicit Mixer(int count);

    // Main thread: queues a command; false when the queue is full.
    bool post(const MixerCommand& command);

    // Main thread: commands posted so far.
    uint64_t posted() const { return posted_; }

    // Any thread: commands the mixing thread has carried out so far.
    uint64_t applied() const { return applied_.load(std::memory_order_acquire); }

    // Main thread: volume 1 and the given pause state for a play about to be posted.
    void resetControl(int slot, uint32_t generation, bool paused);

    // Main thread: the play's volume (0-1), heard from the next block on.
    void setVolume(int slot, uint32_t generation, float volume);

    // Main thread: pauses or resumes the play from the next block on.
    void setPaused(int slot, uint32_t generation, bool paused);

    // Any thread: generation of the last play that ended on slot.
    uint32_t ended(int slot) const { return slots_[slot].ended.load(std::memory_order_acquire); }

    // Any thread: milliseconds the play has sounded (0 before its first block).
    uint32_t positionMs(int slot, uint32_t generation) const;

    // Mixing thread: fills frames of interleaved stereo float samples.
    void pull(float* out, int frames);

private:
    // One channel slot: what plays there, and what the two threads tell each other about it.
    struct Slot {
        Sound* sound = nullptr;             // mixing thread: the sound playing, null when idle
        uint32_t generation = 0;            // mixing thread: generation of that play
        uint64_t serial = 0;                // mixing thread: start order, for taking synth channels
        float target = 1.0f;                // mixing thread: volume asked for by the main thread
        float gain = 1.0f;                  // mixing thread: volume reached at the end of the last block
        bool paused = false;                // mixing thread: paused in this block
        ClipVoice clip;                     // mixing thread: the play when the sound is a MIDI clip
        StreamVoice stream;                 // mixing thread: the play when the sound is a stream
        float volume = 1.0f;                // main thread: last volume set
        bool pausedSet = false;             // main thread: last pause state set
        std::atomic<uint64_t> control{0};   // main to mixer: generation, pause bit and volume bits
        std::atomic<uint32_t> ended{0};     // mixer to main: generation of the last play that ended
        std::atomic<uint64_t> progress{0};  // mixer to main: generation and milliseconds played
    };

    void publishControl(int slot, uint32_t generation);
    void renderBlock();
    void renderClips();
    void renderStreams();
    void apply(const MixerCommand& command);
    void start(int slot, const MixerCommand& command);
    bool startClip(int slot);
    int oldestClipOn(const Bank* bank, int except) const;
    void end(int slot);
    void readControl(Slot& slot);
    void publishProgress(Slot& slot);

    int count_;                               // slots in use
    std::unique_ptr<Slot[]> slots_;           // the channel slots
    SpscQueue<MixerCommand, 1024> commands_;  // main to mixer
    uint64_t posted_ = 0;                     // main thread: commands posted
    std::atomic<uint64_t> applied_{0};        // commands carried out
    uint64_t serial_ = 0;                     // mixing thread: plays started
    float block_[kBlockFrames * 2] = {};      // the last block rendered
    Limiter limiter_;                         // keeps the block under full scale
    int blockPos_ = kBlockFrames;             // frames of block_ already pulled
};

}  // namespace FMOD
