// One-line descriptions of MIDI messages, for logs and debugging.
#include <cstdio>

#include "MIDIMessage.h"

namespace tonwell {

namespace {

// Indexed by the message's kind; MsgToText sends every kind from 4 up to the last entry.
const char* const service_msg_name[5] = {
    "SERVICE  ERROR NOT SERVICE", "SERVICE  BEAT MARKER",           "SERVICE  NO OPERATION",
    "SERVICE  USERAPP MARKER",    "SERVICE  ERROR INVALID SERVICE",
};

// Indexed by status - 0xF0, so 0xF8 picks entry 8, the clock. AddMeta takes entry 15 directly.
const char* const sys_msg_name[16] = {
    "SYSTEM MSG   SYSEX-N     ", "SYSTEM MSG   MTC         ", "SYSTEM MSG   SONG POS    ",
    "SYSTEM MSG   SONG SELECT ", "SYSTEM MSG   ERROR 0xF4  ", "SYSTEM MSG   ERROR 0xF5  ",
    "SYSTEM MSG   TUNE REQ    ", "SYSTEM MSG   SYSEX-A     ", "SYSTEM MSG   CLOCK       ",
    "SYSTEM MSG   TICK        ", "SYSTEM MSG   START       ", "SYSTEM MSG   CONTINUE    ",
    "SYSTEM MSG   STOP        ", "SYSTEM MSG   ERROR 0xFD  ", "SYSTEM MSG   ACT. SENSE  ",
    "SYSTEM MSG   META-EVENT  ",
};

// Indexed by the high four bits of the status: 0x93 >> 4 is 9, a note on.
const char* const chan_msg_name[16] = {
    "CHANNEL MSG  ERROR 0x00",
    "CHANNEL MSG  ERROR 0x10",
    "CHANNEL MSG  ERROR 0x20",
    "CHANNEL MSG  ERROR 0x30",
    "CHANNEL MSG  ERROR 0x40",
    "CHANNEL MSG  ERROR 0x50",
    "CHANNEL MSG  ERROR 0x60",
    "CHANNEL MSG  ERROR 0x70",
    "NOTE OFF    ",
    "NOTE ON     ",
    "POLY PRES.  ",
    "CTRL CHANGE ",
    "PROG CHANGE ",
    "CHAN PRES.  ",
    "BENDER      ",
    "CHANNEL MSG  ERROR 0xF0",
};

// Appends to a fixed-size text, never past its end.
struct TextOut {
    char* out;    // start of the text
    size_t used;  // characters written so far

    template <class... Args>
    void Add(const char* format, Args... args) {
        // Once the text is full, this return also keeps kTextSize - used below from wrapping round
        // to a huge unsigned size.
        if (used >= MIDIMessage::kTextSize) return;
        const int n = std::snprintf(out + used, MIDIMessage::kTextSize - used, format, args...);
        // snprintf returns the length it wanted, not what fitted. With 10 characters of room, a
        // 14-character piece stores 9 and a terminator, yet `used` grows by 14 and passes the end,
        // which stops later calls.
        if (n > 0) used += static_cast<size_t>(n);
    }
};

void AddMeta(TextOut& t, const MIDIMessage& m) {
    t.Add("%s", sys_msg_name[15]);
    t.Add("Type %02X  ", m.GetMetaType());
    for (int i = 0; i < m.GetMetaLength(); ++i) {
        if (i == 0)
            t.Add("Data %02X  ", m.GetMetaData(i));
        else
            t.Add("%02X  ", m.GetMetaData(i));
    }
}

void AddChannel(TextOut& t, const MIDIMessage& m) {
    const int ch = m.GetChannel() + 1;
    // Tested before the general layout because this message gets its own wording instead of a name
    // from chan_msg_name.
    if (m.IsAllNotesOff()) {
        t.Add("Ch %2d  All Notes Off  Type %3d  Mode %3d ", ch, m.GetController(), m.GetControllerValue());
        return;
    }
    t.Add("Ch %2d  ", ch);
    t.Add("%s", chan_msg_name[m.GetStatus() >> 4]);
    if (m.IsNoteOn() || m.IsNoteOff()) {
        t.Add("Note %3d  Vel  %3d  ", m.GetNote(), m.GetVelocity());
        // MIDI treats a note on with velocity 0 as a note off; the suffix says so while the name
        // still shows the actual status.
        if (m.IsNoteOn() && m.GetVelocity() == 0) t.Add("%s", "  (Note Off)  ");
    } else if (m.IsPolyPressure()) {
        t.Add("Note %3d  Pres %3d  ", m.GetNote(), m.GetVelocity());
    } else if (m.IsControlChange()) {
        t.Add("Ctrl %3d  Val  %3d  ", m.GetController(), m.GetControllerValue());
    } else if (m.IsProgramChange()) {
        t.Add("PG   %3d  ", m.GetPGValue());
    } else if (m.IsChannelPressure()) {
        t.Add("Pres %3d  ", m.GetByte1());
    } else if (m.IsPitchBend()) {
        t.Add("Val %5d  ", m.GetBenderValue());
    }
}

}  // namespace

// `out` must have room for kTextSize characters; the same pointer is returned.
char* MIDIMessage::MsgToText(char* out) const {
    TextOut t{out, 0};
    out[0] = '\0';
    // The order matters: a service message is named by its kind alone, and meta events go before
    // system messages because AddMeta also prints their type and data.
    if (kind != ORDINARY)
        t.Add("%s", service_msg_name[kind < 4 ? kind : 4]);
    else if (IsMetaEvent())
        AddMeta(t, *this);
    else if (IsSystemMessage())
        t.Add("%s", sys_msg_name[status - 0xF0]);
    else
        AddChannel(t, *this);
    return out;
}

}  // namespace tonwell
