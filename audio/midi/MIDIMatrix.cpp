// Counting sounding notes from channel messages.
#include "MIDIMatrix.h"

#include <algorithm>

namespace tonwell {

// Tracks which notes sound by keeping one entry per sounding channel and note, found by linear
// search. Process sorts messages into note-on, note-off, pedal and channel clearing. Entries have
// a count of at least 1, and totalCount stays equal to the sum of the counts, so every change to
// an entry must adjust both.
int MIDIMatrix::IndexOf(int ch, int note) const {
    auto it = std::find_if(sounding.begin(), sounding.end(),
                           [&](const Sounding& s) { return s.channel == ch && s.note == note; });
    return it == sounding.end() ? -1 : int(it - sounding.begin());
}

int MIDIMatrix::GetChannelCount(int ch) const {
    int count = 0;
    for (const Sounding& s : sounding) count += s.channel == ch ? s.count : 0;
    return count;
}

int MIDIMatrix::GetNoteCount(int ch, int note) const {
    const int i = IndexOf(ch, note);
    return i < 0 ? 0 : sounding[size_t(i)].count;
}

bool MIDIMatrix::Process(const MIDIMessage& m) {
    if (!m.IsChannelMsg()) return false;
    const int ch = m.GetChannel();
    // Tested before the pedal because it is a control change too; it also releases the channel's
    // hold pedal.
    if (m.IsAllNotesOff()) {
        ClearChannel(ch);
        return true;
    }
    // A note-on with velocity 0 falls through to the next test and counts as a note-off.
    if (m.IsNoteOn() && m.GetVelocity() > 0) {
        NoteOn(ch, m.GetNote());
        return true;
    }
    if (m.IsNoteOn() || m.IsNoteOff()) {
        NoteOff(ch, m.GetNote());
        return true;
    }
    if (m.IsControlChange() && m.GetController() == C_DAMPER) {
        const uint16_t bit = uint16_t(1u << ch);
        // Values from 64 up have this bit set and mean down; 63 means up.
        holdPedals = (m.GetControllerValue() & 0x40) != 0 ? holdPedals | bit : holdPedals & ~bit;
        return true;
    }
    return false;
}

void MIDIMatrix::NoteOn(int ch, int note) {
    // Files may carry note bytes of 128 and more; they have no row. A count stops at its byte's top.
    if (note > 127) return;
    const int i = IndexOf(ch, note);
    if (i < 0) {
        sounding.push_back({uint8_t(ch), uint8_t(note), 1});
    } else if (sounding[size_t(i)].count < 127) {
        ++sounding[size_t(i)].count;
    } else {
        // Skips the total as well, so it still matches the stored counts.
        return;
    }
    ++totalCount;
}

void MIDIMatrix::NoteOff(int ch, int note) {
    const int i = IndexOf(ch, note);
    // A note-off without a sounding note is ignored, so no count goes below zero.
    if (i < 0) return;
    --totalCount;
    if (--sounding[size_t(i)].count > 0) return;
    // Order does not matter, so the last entry fills the hole and nothing has to be shifted.
    sounding[size_t(i)] = sounding.back();
    sounding.pop_back();
}

void MIDIMatrix::Clear() {
    sounding.clear();
    holdPedals = 0;
    totalCount = 0;
}

void MIDIMatrix::ClearChannel(int ch) {
    if (!ValidChannel(ch)) return;
    std::erase_if(sounding, [&](const Sounding& s) {
        if (s.channel == ch) totalCount -= s.count;
        return s.channel == ch;
    });
    holdPedals &= uint16_t(~(1u << ch));
}

}  // namespace tonwell
