// The sort order of timed MIDI events.
#include "MIDITimedMessage.h"

namespace tonwell {

namespace {

bool EndsNote(const MIDIMessage& m) {
    return m.IsNoteOff() || (m.IsNoteOn() && m.GetVelocity() == 0);
}

bool StartsNote(const MIDIMessage& m) {
    return m.IsNoteOn() && m.GetVelocity() > 0;
}

}  // namespace

int CompareTimedEvents(const MIDIMessage& a, MIDIClockTime ta, const MIDIMessage& b, MIDIClockTime tb) {
    if (a.IsNoOp() || b.IsNoOp()) {
        if (a.IsNoOp() && b.IsNoOp()) return 0;
        return a.IsNoOp() ? 1 : 2;
    }
    if (ta != tb) return ta > tb ? 1 : 2;
    if (a.GetByte1() != b.GetByte1()) return 0;
    // A note's end goes before a new start of the same note.
    if (EndsNote(a) && StartsNote(b)) return 2;
    if (StartsNote(a) && EndsNote(b)) return 1;
    return 0;
}

}  // namespace tonwell
