// A MIDI message with a payload and the clocks since the previous event.
#pragma once

#include "MIDIBigMessage.h"
#include "MIDITimedMessage.h"

namespace tonwell {

class MIDIDeltaTimedBigMessage : public MIDIBigMessage {
public:
    MIDIDeltaTimedBigMessage() = default;
    explicit MIDIDeltaTimedBigMessage(const MIDIBigMessage& m, MIDIClockTime delta = 0)
        : MIDIBigMessage(m), dtime(delta) {}

    MIDIClockTime GetDeltaTime() const { return dtime; }
    void SetDeltaTime(MIDIClockTime d) { dtime = d; }

private:
    MIDIClockTime dtime = 0;  // clocks since the previous event
};

}  // namespace tonwell
