// A MIDI message with an optional payload at a time in clocks: what tracks store.
#pragma once

#include "MIDIBigMessage.h"
#include "MIDITimedMessage.h"

namespace tonwell {

class MIDITimedBigMessage : public MIDITimed<MIDIBigMessage> {
public:
    using MIDITimed::MIDITimed;
    MIDITimedBigMessage() = default;
    // A plain timed message with a copy of optional payload bytes.
    explicit MIDITimedBigMessage(const MIDITimedMessage& m, const MIDISystemExclusive* e = nullptr)
        : MIDITimed(MIDIBigMessage(m, e), m.GetTime()) {}
};

}  // namespace tonwell
