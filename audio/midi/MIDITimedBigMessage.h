// A MIDI message with an optional payload at a time in clocks: what tracks store.
#pragma once

#include "MIDIBigMessage.h"
#include "MIDITimedMessage.h"

namespace tonwell {

class MIDITimedBigMessage : public MIDIBigMessage {
public:
    MIDITimedBigMessage() = default;
    explicit MIDITimedBigMessage(const MIDITimedMessage& m, const MIDISystemExclusive* e = nullptr)
        : MIDIBigMessage(m, e), time(m.GetTime()) {}
    MIDITimedBigMessage(const MIDIBigMessage& m, MIDIClockTime t) : MIDIBigMessage(m), time(t) {}

    // Clears the message, its payload and its time.
    void Clear() {
        MIDIBigMessage::Clear();
        time = 0;
    }
    MIDIClockTime GetTime() const { return time; }
    void SetTime(MIDIClockTime t) { time = t; }
    void AddTime(MIDIClockTime t) { time += t; }
    // Same message, payload and time.
    bool operator==(const MIDITimedBigMessage& o) const { return time == o.time && MIDIBigMessage::operator==(o); }
    // The order of two events in a track (see CompareTimedEvents).
    static int CompareEvents(const MIDITimedBigMessage& a, const MIDITimedBigMessage& b) {
        return CompareTimedEvents(a, a.time, b, b.time);
    }

private:
    MIDIClockTime time = 0;  // clocks from the track start
};

}  // namespace tonwell
