// Messages with the clocks since the previous event instead of a time.
#pragma once

#include "MIDIBigMessage.h"
#include "MIDITimedMessage.h"

namespace tonwell {

// A message of kind `Message` (plain or with a payload) with a delta time.
template <class Message>
class MIDIDeltaTimed : public Message {
public:
    MIDIDeltaTimed() = default;
    explicit MIDIDeltaTimed(const Message& m, MIDIClockTime delta = 0) : Message(m), dtime(delta) {}

    MIDIClockTime GetDeltaTime() const { return dtime; }
    void SetDeltaTime(MIDIClockTime d) { dtime = d; }

private:
    MIDIClockTime dtime = 0;  // clocks since the previous event
};

using MIDIDeltaTimedMessage = MIDIDeltaTimed<MIDIMessage>;
using MIDIDeltaTimedBigMessage = MIDIDeltaTimed<MIDIBigMessage>;

}  // namespace tonwell
