// The per-track filter a sequencer applies to every event: mute, solo, velocity, channel, transpose.
#pragma once

#include "MIDIProcessor.h"

namespace tonwell {

class MIDISequencerTrackProcessor : public MIDIProcessor {
public:
    // Back to its defaults (passes everything unchanged).
    void Reset() { *this = MIDISequencerTrackProcessor(); }
    // False drops the event: muted, a no-operation, a note transposed out of 0-127, or dropped by extra_proc.
    bool Process(MIDITimedBigMessage* msg) override;

    bool mute = false;                    // drop every event of the track
    bool solo = false;                    // the track plays in solo mode
    int velocity_scale = 100;             // note-on velocity in per cent
    int rechannel = -1;                   // channel for all channel messages, -1 to keep
    int transpose = 0;                    // semitones added to notes
    MIDIProcessor* extra_proc = nullptr;  // a further filter (not owned), or null
};

}  // namespace tonwell
