// A MIDI message with an optional owned system-exclusive (or text) payload.
#pragma once

#include <memory>

#include "MIDIMessage.h"
#include "MIDISystemExclusive.h"

namespace tonwell {

class MIDIBigMessage : public MIDIMessage {
public:
    MIDIBigMessage() = default;
    explicit MIDIBigMessage(const MIDIMessage& m) : MIDIMessage(m) {}
    MIDIBigMessage(const MIDIMessage& m, const MIDISystemExclusive* e) : MIDIMessage(m) { CopySysEx(e); }
    MIDIBigMessage(const MIDIBigMessage& o) : MIDIMessage(o) { CopySysEx(o.sysex.get()); }
    MIDIBigMessage(MIDIBigMessage&&) noexcept = default;
    MIDIBigMessage& operator=(const MIDIBigMessage& o);
    MIDIBigMessage& operator=(MIDIBigMessage&&) noexcept = default;
    MIDIBigMessage& operator=(const MIDIMessage& m);

    // Clears the message and drops the payload.
    void Clear();
    // Drops the payload only.
    void ClearSysEx() { sysex.reset(); }
    // Replaces the payload by a copy of `e` (none for null).
    void CopySysEx(const MIDISystemExclusive* e);
    // Takes the payload over.
    void SetSysExBuffer(std::unique_ptr<MIDISystemExclusive> e) { sysex = std::move(e); }
    MIDISystemExclusive* GetSysEx() { return sysex.get(); }
    const MIDISystemExclusive* GetSysEx() const { return sysex.get(); }
    // The message bytes and the payload bytes match.
    bool operator==(const MIDIBigMessage& o) const;

private:
    std::unique_ptr<MIDISystemExclusive> sysex;  // payload, or null
};

}  // namespace tonwell
