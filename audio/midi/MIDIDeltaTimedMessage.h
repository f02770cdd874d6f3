// A MIDI message with the clocks since the previous event instead of a time.
#pragma once

#include "MIDITimedMessage.h"

namespace tonwell {

class MIDIDeltaTimedMessage : public MIDIMessage {
public:
    MIDIDeltaTimedMessage() = default;
    explicit MIDIDeltaTimedMessage(const MIDIMessage& m, MIDIClockTime delta = 0) : MIDIMessage(m), dtime(delta) {}

    MIDIClockTime GetDeltaTime() const { return dtime; }
    void SetDeltaTime(MIDIClockTime d) { dtime = d; }

private:
    MIDIClockTime dtime = 0;  // clocks since the previous event
};

}  // namespace tonwell
