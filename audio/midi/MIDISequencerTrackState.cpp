// Per-track state of the sequencer walk.
#include "MIDISequencerTrackState.h"

namespace tonwell {

// Keeps one track's tempo, signature, controllers, name and sounding notes current as the walk
// delivers messages. Process puts each message into the field it concerns and then offers it to
// the note matrix; notices go out after the field is set, so a listener reads the new value.
// GoToZero leaves volume, program and name alone, while Reset clears these too, and neither sends
// a notice.
void MIDISequencerTrackState::GoToZero() {
    tempobpm = 120;
    timesig_numerator = 4;
    timesig_denominator = 4;
    bender_value = 0;
    notes.Clear();
    notes_are_on = false;
}

void MIDISequencerTrackState::Reset() {
    GoToZero();
    volume = 100;
    pg = -1;
    track_name.clear();
    got_good_track_name = false;
}

void MIDISequencerTrackState::Process(const MIDITimedBigMessage& msg) {
    if (msg.IsPitchBend()) {
        bender_value = msg.GetBenderValue();
    } else if (msg.IsControlChange() && msg.GetController() == C_MAIN_VOLUME) {
        volume = msg.GetControllerValue();
        Notify(MIDISequencerGUIEvent::GROUP_TRACK_VOLUME);
    } else if (msg.IsProgramChange()) {
        pg = msg.GetPGValue();
        Notify(MIDISequencerGUIEvent::GROUP_TRACK_PG);
    } else if (msg.IsTempo()) {
        SetTempo(msg);
    } else if (msg.IsTimeSig()) {
        SetTimeSig(msg);
    } else if (msg.IsMetaEvent()) {
        const int type = msg.GetMetaType();
        // Plain text serves as a name only at clock 0 and until a real name event arrives; among
        // several such texts the last one wins.
        const bool firstText = type == META_GENERIC_TEXT && msg.GetTime() == 0 && !got_good_track_name;
        if (type == META_TRACK_NAME || type == META_INSTRUMENT_NAME || firstText) SetName(msg);
    }
    CountNotes(msg);
}

void MIDISequencerTrackState::SetTempo(const MIDIMessage& msg) {
    // The message holds the tempo in 1/32 beats per minute: 3856 gives 120.5.
    tempobpm = msg.GetTempo32() / 32.0f;
    // Keeps the tempo from reaching zero, which would leave the sequencer without a rate.
    if (tempobpm < 1) tempobpm = 120;
    // Only track 0's tempo drives the sequencer, so other tracks store theirs without a notice.
    if (GetTrackNum() == 0) NotifyConductor(MIDISequencerGUIEvent::GROUP_CONDUCTOR_TEMPO);
}

void MIDISequencerTrackState::SetTimeSig(const MIDIMessage& msg) {
    timesig_numerator = msg.GetTimeSigNumerator();
    // A denominator power of 8 or more leaves 0, which no beat can be divided by.
    timesig_denominator = msg.GetTimeSigDenominator() ? msg.GetTimeSigDenominator() : 4;
    if (GetTrackNum() == 0) NotifyConductor(MIDISequencerGUIEvent::GROUP_CONDUCTOR_TIMESIG);
}

void MIDISequencerTrackState::SetName(const MIDITimedBigMessage& msg) {
    if (msg.GetMetaType() != META_GENERIC_TEXT) got_good_track_name = true;
    track_name.clear();
    const MIDISystemExclusive* text = msg.GetSysEx();
    const int length = text ? text->GetLength() : 0;
    // Stops at the length limit or at a zero byte; bytes from 0x80 up become quotes or spaces,
    // which keeps the name ASCII.
    for (int i = 0; i < length && track_name.size() < kMaxNameLength; ++i) {
        const unsigned char c = text->GetByte(i);
        if (c == 0) break;
        if (c == 0xD2 || c == 0xD3)
            track_name += '"';
        else if (c == 0xD5)
            track_name += '\'';
        else
            track_name += c >= 0x80 ? ' ' : static_cast<char>(c);
    }
    Notify(MIDISequencerGUIEvent::GROUP_TRACK_NAME);
}

void MIDISequencerTrackState::CountNotes(const MIDIMessage& msg) {
    if (!notes.Process(msg)) return;
    const bool on = notes.GetTotalCount() > 0;
    // Tells only of changes between silence and sound: a chord of three notes gives one notice at
    // its first note and one when the last is released.
    if (on == notes_are_on) return;
    notes_are_on = on;
    Notify(MIDISequencerGUIEvent::GROUP_TRACK_NOTE);
}

}  // namespace tonwell
