// MIDI messages with payloads: deep copies and comparison.
#include "MIDIBigMessage.h"

namespace tonwell {

// Gives each message a payload of its own: copying clones it through CopySysEx, and comparison
// looks at its contents, not at the pointer.
MIDIBigMessage& MIDIBigMessage::operator=(const MIDIBigMessage& o) {
    if (this == &o) return *this;
    MIDIMessage::operator=(o);
    CopySysEx(o.sysex.get());
    return *this;
}

MIDIBigMessage& MIDIBigMessage::operator=(const MIDIMessage& m) {
    MIDIMessage::operator=(m);
    // A plain message has no payload, so the old one must not stay beside the new bytes.
    sysex.reset();
    return *this;
}

void MIDIBigMessage::Clear() {
    MIDIMessage::Clear();
    sysex.reset();
}

void MIDIBigMessage::CopySysEx(const MIDISystemExclusive* e) {
    // The copy is made before the old payload is freed, so e may even be this message's own
    // payload.
    if (e)
        sysex = std::make_unique<MIDISystemExclusive>(*e);
    else
        sysex.reset();
}

bool MIDIBigMessage::operator==(const MIDIBigMessage& o) const {
    if (!MIDIMessage::operator==(o)) return false;
    // Two missing payloads are equal, one missing is not; past this line both pointers can be
    // dereferenced.
    if (!sysex || !o.sysex) return !sysex && !o.sysex;
    return *sysex == *o.sysex;
}

}  // namespace tonwell
