// MIDI message lengths, tests and setters.
#include "MIDIMessage.h"

#include <cmath>

namespace tonwell {

// Interprets and builds messages held as a kind, a status, up to six data bytes and a meta length.
// Most setters clear the record and then fill in their fields, so nothing of an earlier message
// remains; SetMetaType, SetMetaValue, SetMetaData and SetBenderValue edit in place. The getters
// and tests depend on the byte layout chosen here, so a setter and its getter must change
// together.
const signed char lut_msglen[16] = {0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 2, 2, 3, -1};
const signed char lut_sysmsglen[16] = {-1, 2, 3, 2, 0, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 3};

int MIDIMessage::GetLengthMSG() const {
    if (kind != ORDINARY) return 0;
    // Has to come before the system table, since 0xFF is also in that table's range.
    if (status == META_EVENT) return metaLength;
    if (status >= 0xF0) return lut_sysmsglen[status - 0xF0];
    return lut_msglen[status >> 4];
}

// Bytes beyond the message's length are ignored: two program changes are equal whatever their
// byte2 holds. Where the length is 0 or -1, as for markers and sysex, the loop does not run and
// kind and status decide.
bool MIDIMessage::operator==(const MIDIMessage& o) const {
    if (kind != o.kind || status != o.status) return false;
    if (IsMetaEvent()) {
        if (byte1 != o.byte1 || metaLength != o.metaLength) return false;
        for (int i = 0; i < metaLength; ++i)
            if (GetMetaData(i) != o.GetMetaData(i)) return false;
        return true;
    }
    const int dataBytes = GetLengthMSG() - 1;
    const unsigned char mine[2] = {byte1, byte2};
    const unsigned char theirs[2] = {o.byte1, o.byte2};
    for (int i = 0; i < dataBytes && i < 2; ++i)
        if (mine[i] != theirs[i]) return false;
    return true;
}

unsigned char MIDIMessage::GetMetaData(int i) const {
    switch (i) {
        case 0:
            return byte2;
        case 1:
            return byte3;
        case 2:
            return byte4;
        case 3:
            return byte5;
        case 4:
            return byte6;
        default:
            return 0;
    }
}

void MIDIMessage::SetMetaData(int i, unsigned char b) {
    unsigned char* slots[5] = {&byte2, &byte3, &byte4, &byte5, &byte6};
    if (i < 0 || i > 4) return;
    *slots[i] = b;
    // The length grows but never shrinks: setting byte 2 of an empty payload makes it 3, and bytes
    // 0 and 1 keep what they held.
    if (metaLength < i + 1) metaLength = static_cast<unsigned char>(i + 1);
}

uint32_t MIDIMessage::GetTempo32() const {
    const uint32_t us = GetTempo();
    // 1.92e9 is 32 times the 60,000,000 microseconds of a minute, so 500000 gives 3840, which is
    // 32 times 120. A tempo of 0 is taken as 1 to avoid dividing by zero, and 0.5 rounds to
    // nearest.
    return static_cast<uint32_t>(1.92e9 / (us ? us : 1) + 0.5);
}

void MIDIMessage::SetChannelMsg(unsigned char type, unsigned char ch, unsigned char b1, unsigned char b2) {
    Clear();
    // Only the low four bits of the channel are kept, so a larger number cannot spill into the
    // message type.
    status = type | (ch & 0x0F);
    byte1 = b1;
    byte2 = b2;
}

void MIDIMessage::SetMeta(unsigned char type, unsigned char length) {
    Clear();
    status = META_EVENT;
    byte1 = type;
    metaLength = length;
}

void MIDIMessage::SetNoteOn(unsigned char ch, unsigned char note, unsigned char vel) {
    SetChannelMsg(NOTE_ON, ch, note, vel);
}

void MIDIMessage::SetNoteOff(unsigned char ch, unsigned char note, unsigned char vel) {
    SetChannelMsg(NOTE_OFF, ch, note, vel);
}

void MIDIMessage::SetPolyPressure(unsigned char ch, unsigned char note, unsigned char pres) {
    SetChannelMsg(POLY_PRESSURE, ch, note, pres);
}

void MIDIMessage::SetControlChange(unsigned char ch, unsigned char ctrl, unsigned char val) {
    SetChannelMsg(CONTROL_CHANGE, ch, ctrl, val);
}

void MIDIMessage::SetAllNotesOff(unsigned char ch, unsigned char type) {
    SetControlChange(ch, type, 0);
}

void MIDIMessage::SetLocal(unsigned char ch, unsigned char v) {
    SetControlChange(ch, C_LOCAL, v);
}

void MIDIMessage::SetProgramChange(unsigned char ch, unsigned char pg) {
    SetChannelMsg(PROGRAM_CHANGE, ch, pg, 0);
}

void MIDIMessage::SetChannelPressure(unsigned char ch, unsigned char pres) {
    SetChannelMsg(CHANNEL_PRESSURE, ch, pres, 0);
}

void MIDIMessage::SetPitchBend(unsigned char ch, short val) {
    SetChannelMsg(PITCH_BEND, ch, 0, 0);
    // Fills in the two data bytes that the line above left at zero.
    SetBenderValue(val);
}

void MIDIMessage::SetPitchBend(unsigned char ch, unsigned char low, unsigned char high) {
    SetChannelMsg(PITCH_BEND, ch, low, high);
}

void MIDIMessage::SetBenderValue(short val) {
    // Shifts the range to 0..16383, so no bend (0) becomes 8192, stored as 0 and 64.
    // GetBenderValue subtracts it again.
    const int v = val + 8192;
    byte1 = v & 0x7F;
    byte2 = (v >> 7) & 0x7F;
}

void MIDIMessage::SetPan(unsigned char ch, double pos) {
    pos = pos > 1 ? 1 : (pos > -1 ? pos : -1);  // also maps NaN to -1
    // Scales to 14 bits and keeps the top seven: 0 gives 64, 0.5 gives 96. Position 1 would give
    // 16384, hence the cap that makes it 127, which GetPan reads back as 1.
    int value = static_cast<int>(std::lround((pos + 1) * 8192));
    if (value > 16383) value = 16383;
    SetControlChange(ch, C_PAN, static_cast<unsigned char>(value / 128));
}

void MIDIMessage::SetSysEx(unsigned char s) {
    Clear();
    status = s;
}

void MIDIMessage::SetMTC(unsigned char field, unsigned char val) {
    Clear();
    status = MTC;
    // Field 2 with value 5 is packed as 0x25.
    byte1 = static_cast<unsigned char>(field << 4 | (val & 0x0F));
}

void MIDIMessage::SetSongPosition(unsigned short pos) {
    Clear();
    status = SONG_POSITION;
    // Low seven bits first: position 200 is stored as 72 and 1.
    byte1 = pos & 0x7F;
    byte2 = (pos >> 7) & 0x7F;
}

void MIDIMessage::SetSongSelect(unsigned char song) {
    Clear();
    status = SONG_SELECT;
    byte1 = song;
}

void MIDIMessage::SetTuneRequest() {
    Clear();
    status = TUNE_REQUEST;
}

void MIDIMessage::SetMetaEvent(unsigned char type, unsigned char a, unsigned char b) {
    SetMeta(type, 2);
    byte2 = a;
    byte3 = b;
}

void MIDIMessage::SetMetaEvent(unsigned char type, unsigned short value) {
    // Low byte first, the order GetMetaValue reads.
    SetMetaEvent(type, value & 0xFF, value >> 8);
}

void MIDIMessage::SetMetaType(unsigned char type) {
    // The meta tests are false for markers, so a former marker has to become ordinary.
    kind = ORDINARY;
    status = META_EVENT;
    byte1 = type;
}

// Raises the meta length to at least 2 through SetMetaData and leaves the type alone.
void MIDIMessage::SetMetaValue(unsigned short value) {
    SetMetaData(0, value & 0xFF);
    SetMetaData(1, value >> 8);
}

void MIDIMessage::SetTempo(uint32_t microseconds) {
    SetMeta(META_TEMPO, 3);
    byte2 = (microseconds >> 16) & 0xFF;
    byte3 = (microseconds >> 8) & 0xFF;
    byte4 = microseconds & 0xFF;
}

void MIDIMessage::SetTempo32(uint32_t tempo32) {
    // The inverse of GetTempo32: 3840 gives 500000.
    SetTempo(static_cast<uint32_t>(1.92e9 / (tempo32 ? tempo32 : 1) + 0.5));
}

void MIDIMessage::SetText(unsigned char type) {
    SetMeta(type, 0);
}

void MIDIMessage::SetDataEnd() {
    SetMeta(META_DATA_END, 0);
}

void MIDIMessage::SetTimeSig(unsigned char num, unsigned char power, unsigned char clocks,
                             unsigned char thirtySeconds) {
    // Five bytes, because the record keeps both the denominator and its power, and IsTimeSig
    // requires that many.
    SetMeta(META_TIMESIG, 5);
    byte2 = num;
    // Power 3 gives 8. From 8 up the result would not fit a byte, so 0 is stored.
    byte3 = power < 8 ? static_cast<unsigned char>(1 << power) : 0;
    byte4 = power;
    byte5 = clocks;
    byte6 = thirtySeconds;
}

void MIDIMessage::SetKeySig(signed char sharpFlats, unsigned char minor) {
    SetMeta(META_KEYSIG, 2);
    // Three flats, -3, is stored as 0xFD, and GetKeySigSharpFlats casts it back.
    byte2 = static_cast<unsigned char>(sharpFlats);
    byte3 = minor;
}

void MIDIMessage::SetBeatMarker() {
    Clear();
    // The status stays 0; the kind alone marks the message and makes the ordinary message tests
    // false.
    kind = BEAT_MARKER;
}

void MIDIMessage::SetUserAppMarker() {
    Clear();
    kind = USER_APP_MARKER;
}

void MIDIMessage::SetNoOp() {
    Clear();
    kind = NO_OP;
}

}  // namespace tonwell
