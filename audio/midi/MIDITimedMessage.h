// A MIDI message at a time in clocks, and the sort order of timed events.
#pragma once

#include <cstdint>

#include "MIDIMessage.h"

namespace tonwell {

// Time in clocks (ticks) from the start of a track.
using MIDIClockTime = uint32_t;

// 1 when a sorts after b, 2 when a sorts first, 0 when either order will do.
int CompareTimedEvents(const MIDIMessage& a, MIDIClockTime ta, const MIDIMessage& b, MIDIClockTime tb);

class MIDITimedMessage : public MIDIMessage {
public:
    MIDITimedMessage() = default;
    explicit MIDITimedMessage(const MIDIMessage& m, MIDIClockTime t = 0) : MIDIMessage(m), time(t) {}

    // Clears the message and its time.
    void Clear() { *this = MIDITimedMessage(); }
    MIDIClockTime GetTime() const { return time; }
    void SetTime(MIDIClockTime t) { time = t; }
    void AddTime(MIDIClockTime t) { time += t; }
    // Same message at the same time.
    bool operator==(const MIDITimedMessage& o) const { return time == o.time && MIDIMessage::operator==(o); }
    // The order of two events in a track (see CompareTimedEvents).
    static int CompareEvents(const MIDITimedMessage& a, const MIDITimedMessage& b) {
        return CompareTimedEvents(a, a.time, b, b.time);
    }

private:
    MIDIClockTime time = 0;  // clocks from the track start
};

}  // namespace tonwell
