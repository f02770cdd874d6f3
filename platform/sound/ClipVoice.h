// A MIDI clip playing on a few channels of its bank's synth (mixing thread only).
#pragma once

#include <cstdint>

#include "Bank.h"
#include "MidiClip.h"

namespace FMOD {

class ClipVoice {
public:
    // Synth frames between two looks at the clip's events (FluidSynth renders 64 at a time anyway).
    static constexpr int kStepFrames = 64;

    // Takes synth channels for the clip and resets them; false when the bank has too few free.
    bool start(Bank* bank, const MidiClip* clip, float gain);

    // Silences the clip and gives its channels back.
    void stop();

    // Sends the events due in the next step and moves the clip's time on by a step.
    void step();

    // Applies a new loudness factor (0 while paused) when it differs from the last.
    void setGain(float gain);

    // True once every event was sent and the last note's release has died away (or a tail limit passed).
    bool finished();

    // The bank the clip sounds on.
    Bank* bank() const { return bank_; }

    // Frames the clip has played.
    uint64_t playedFrames() const { return played_; }

private:
    Bank* bank_ = nullptr;            // the synth the clip sounds on
    const MidiClip* clip_ = nullptr;  // the clip's events, owned by its sound
    int map_[16] = {};                // synth channel of each MIDI channel the clip uses
    int channels_[16] = {};           // the synth channels taken, in order
    int channelCount_ = 0;            // entries of channels_
    size_t next_ = 0;                 // index of the next event to send
    uint64_t played_ = 0;             // frames played so far
    float gain_ = 1.0f;               // loudness factor last applied
};

}  // namespace FMOD
