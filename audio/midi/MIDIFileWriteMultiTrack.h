// Writes a multitrack as a Standard MIDI File.
#pragma once

#include "MIDIFileWrite.h"
#include "MIDIMultiTrack.h"

namespace tonwell {

class MIDIFileWriteMultiTrack {
public:
    // Neither is owned.
    MIDIFileWriteMultiTrack(const MIDIMultiTrack* mt, MIDIFileWriteStream* stream)
        : multitrack(mt), out(stream) {}

    // The first `ntracks` tracks (format 1 when more than one, else 0); false when a track is missing or
    // out of time order, or the stream refuses a byte (bytes already written stay).
    bool Write(int ntracks, int division);

private:
    bool WriteTrack(MIDIFileWrite& writer, const MIDITrack& track);

    const MIDIMultiTrack* multitrack;  // what is written
    MIDIFileWriteStream* out;          // where it goes
};

}  // namespace tonwell
