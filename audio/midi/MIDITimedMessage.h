// Messages at a time in clocks, and the sort order of timed events.
#pragma once

#include <cstdint>

#include "MIDIMessage.h"

namespace tonwell {

// Time in clocks (ticks) from the start of a track.
using MIDIClockTime = uint32_t;

// 1 when a sorts after b, 2 when a sorts first, 0 when either order will do.
int CompareTimedEvents(const MIDIMessage& a, MIDIClockTime ta, const MIDIMessage& b, MIDIClockTime tb);

// A message of kind `Message` (plain or with a payload) at a time.
template <class Message>
class MIDITimed : public Message {
public:
    MIDITimed() = default;
    explicit MIDITimed(const Message& m, MIDIClockTime t = 0) : Message(m), time(t) {}

    // Clears the message and its time.
    void Clear() {
        Message::Clear();
        time = 0;
    }
    MIDIClockTime GetTime() const { return time; }
    void SetTime(MIDIClockTime t) { time = t; }
    void AddTime(MIDIClockTime t) { time += t; }
    // Same message at the same time.
    bool operator==(const MIDITimed& o) const { return time == o.time && Message::operator==(o); }
    // The order of two events in a track (see CompareTimedEvents).
    static int CompareEvents(const MIDITimed& a, const MIDITimed& b) {
        return CompareTimedEvents(a, a.time, b, b.time);
    }

private:
    MIDIClockTime time = 0;  // clocks from the track start
};

using MIDITimedMessage = MIDITimed<MIDIMessage>;

}  // namespace tonwell
