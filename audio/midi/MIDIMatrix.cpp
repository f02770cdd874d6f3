// Counting sounding notes from channel messages.
#include "MIDIMatrix.h"

#include <cstring>

namespace tonwell {

int MIDIMatrix::GetNoteCount(int ch, int note) const {
    return ValidChannel(ch) && note >= 0 && note < 128 ? noteCount[ch][note] : 0;
}

bool MIDIMatrix::Process(const MIDIMessage& m) {
    if (!m.IsChannelMsg()) return false;
    const int ch = m.GetChannel();
    if (m.IsAllNotesOff()) {
        ClearChannel(ch);
        return true;
    }
    if (m.IsNoteOn() && m.GetVelocity() > 0) {
        NoteOn(ch, m.GetNote());
        return true;
    }
    if (m.IsNoteOn() || m.IsNoteOff()) {
        NoteOff(ch, m.GetNote());
        return true;
    }
    if (m.IsControlChange() && m.GetController() == C_DAMPER) {
        holdPedal[ch] = (m.GetControllerValue() & 0x40) != 0;
        return true;
    }
    return false;
}

void MIDIMatrix::NoteOn(int ch, int note) {
    // Files may carry note bytes of 128 and more; they have no row. A count stops at its byte's top.
    if (note > 127 || noteCount[ch][note] == 127) return;
    ++noteCount[ch][note];
    ++channelCount[ch];
    ++totalCount;
}

void MIDIMatrix::NoteOff(int ch, int note) {
    if (note > 127 || noteCount[ch][note] == 0) return;
    --noteCount[ch][note];
    --channelCount[ch];
    --totalCount;
}

void MIDIMatrix::Clear() {
    *this = MIDIMatrix();
}

void MIDIMatrix::ClearChannel(int ch) {
    if (!ValidChannel(ch)) return;
    totalCount -= channelCount[ch];
    channelCount[ch] = 0;
    std::memset(noteCount[ch], 0, sizeof noteCount[ch]);
    holdPedal[ch] = false;
}

}  // namespace tonwell
