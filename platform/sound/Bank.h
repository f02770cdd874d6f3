// One sound bank loaded into one FluidSynth synth, whose MIDI channels the playing clips share.
#pragma once

#include <fluidsynth.h>

#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include "Common.h"
#include "MidiClip.h"
#include "MixFormat.h"

namespace FMOD {

class Bank {
public:
    // MIDI channels of the synth (FluidSynth's maximum), so that many clips play at once.
    static constexpr int kSynthChannels = 256;
    // The synth's output gain (FluidSynth's own default is 0.2): songs then sound about as loud as the
    // sampled instruments' melodies, and the mix bus's limiter catches the densest chords.
    static constexpr double kSynthGain = 1.4;

    // Main thread: loads the SF2 or DLS file at path; null with result set when it cannot.
    static std::unique_ptr<Bank> load(const std::string& path, FMOD_RESULT& result);
    ~Bank();

    // The path the bank was loaded from.
    const std::string& path() const { return path_; }

    // Mixing thread: takes count free synth channels into out; false (nothing taken) when too few are free.
    bool allocate(int count, int* out);

    // Mixing thread: silences the channels at once and gives them back.
    void free(const int* channels, int count);

    // Mixing thread: puts a channel into its power-on state, as a drum or melodic channel.
    void resetChannel(int channel, bool drum);

    // Mixing thread: sends one message to a synth channel.
    void send(int channel, const MidiClipEvent& event);

    // Mixing thread: sets the channel's loudness factor (1 = as the MIDI data says, 0 = silent).
    void setGain(int channel, float gain);

    // Mixing thread: true while a voice sounds on one of the channels (release tails included).
    bool sounding(const int* channels, int count);

    // Mixing thread: renders frames into the bank's own buffers at offset.
    void render(int offset, int frames);

    // Mixing thread: adds the last block the bank rendered into interleaved stereo out.
    void addTo(float* out) const;

private:
    Bank() = default;

    std::string path_;                      // file the bank came from
    fluid_settings_t* settings_ = nullptr;  // the synth's settings, owned
    fluid_synth_t* synth_ = nullptr;        // the synth, owned
    std::bitset<kSynthChannels> taken_;     // synth channels some clip holds
    std::vector<fluid_voice_t*> voices_;    // scratch for the synth's voice list (sized at load)
    float left_[kBlockFrames] = {};         // left samples of the block being rendered
    float right_[kBlockFrames] = {};        // right samples of the block being rendered
};

}  // namespace FMOD
