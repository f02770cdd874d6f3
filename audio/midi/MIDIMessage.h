// One MIDI or meta message: status, data bytes and the small meta payloads held in the record.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tonwell {

// Meta event types the library treats specially.
enum MIDIMetaType : unsigned char {
    META_GENERIC_TEXT = 0x01,
    META_TRACK_NAME = 0x03,
    META_INSTRUMENT_NAME = 0x04,
    META_LAST_TEXT = 0x0F,
    META_CHANNEL_PREFIX = 0x20,
    META_DATA_END = 0x2F,
    META_TEMPO = 0x51,
    META_TIMESIG = 0x58,
    META_KEYSIG = 0x59,
    META_SEQUENCER_SPECIFIC = 0x7F,
};

// Status bytes of the messages the library builds or recognises.
enum MIDIStatus : unsigned char {
    NOTE_OFF = 0x80,
    NOTE_ON = 0x90,
    POLY_PRESSURE = 0xA0,
    CONTROL_CHANGE = 0xB0,
    PROGRAM_CHANGE = 0xC0,
    CHANNEL_PRESSURE = 0xD0,
    PITCH_BEND = 0xE0,
    SYSEX_START_N = 0xF0,
    MTC = 0xF1,
    SONG_POSITION = 0xF2,
    SONG_SELECT = 0xF3,
    TUNE_REQUEST = 0xF6,
    SYSEX_START_A = 0xF7,
    META_EVENT = 0xFF,
};

// Controllers the library sets or tests.
enum MIDIController : unsigned char {
    C_MAIN_VOLUME = 7,
    C_PAN = 10,
    C_DAMPER = 64,
    C_LOCAL = 122,
    C_ALL_NOTES_OFF = 123,
};

// Message lengths in bytes, status included: channel messages by high nibble, system messages by low.
extern const signed char lut_msglen[16];
extern const signed char lut_sysmsglen[16];

class MIDIMessage {
public:
    // What a message is beyond its bytes.
    enum Kind : unsigned char { ORDINARY = 0, BEAT_MARKER = 1, NO_OP = 2, USER_APP_MARKER = 3 };
    // Room `MsgToText` needs.
    static constexpr size_t kTextSize = 128;

    MIDIMessage() = default;

    // Resets every field (an ordinary message with status 0).
    void Clear() { *this = MIDIMessage(); }
    // Bytes of the message with its status; the meta length for a meta event; 0 for markers.
    int GetLengthMSG() const;
    // One line describing the message, written to `out` (kTextSize bytes); returns out.
    char* MsgToText(char* out) const;
    // Same kind, status and the data bytes the message's length covers.
    bool operator==(const MIDIMessage& o) const;

    // Raw fields and their names by message type.
    Kind GetKind() const { return kind; }
    unsigned char GetStatus() const { return status; }
    unsigned char GetType() const { return status & 0xF0; }
    unsigned char GetChannel() const { return status & 0x0F; }
    unsigned char GetByte1() const { return byte1; }
    unsigned char GetByte2() const { return byte2; }
    unsigned char GetByte3() const { return byte3; }
    unsigned char GetByte4() const { return byte4; }
    unsigned char GetByte5() const { return byte5; }
    unsigned char GetByte6() const { return byte6; }
    unsigned char GetNote() const { return byte1; }
    unsigned char GetVelocity() const { return byte2; }
    unsigned char GetController() const { return byte1; }
    unsigned char GetControllerValue() const { return byte2; }
    unsigned char GetPGValue() const { return byte1; }
    unsigned char GetMetaType() const { return byte1; }
    unsigned char GetMetaLength() const { return metaLength; }
    // Meta data byte i (0-4), held in byte2..byte6.
    unsigned char GetMetaData(int i) const;

    // Message tests: false for markers and no-operations, except the marker tests themselves.
    bool IsOrdinary() const { return kind == ORDINARY; }
    bool IsNoteOn() const { return IsOrdinary() && GetType() == NOTE_ON; }
    bool IsNoteOff() const { return IsOrdinary() && GetType() == NOTE_OFF; }
    bool IsPolyPressure() const { return IsOrdinary() && GetType() == POLY_PRESSURE; }
    bool IsControlChange() const { return IsOrdinary() && GetType() == CONTROL_CHANGE; }
    bool IsProgramChange() const { return IsOrdinary() && GetType() == PROGRAM_CHANGE; }
    bool IsChannelPressure() const { return IsOrdinary() && GetType() == CHANNEL_PRESSURE; }
    bool IsPitchBend() const { return IsOrdinary() && GetType() == PITCH_BEND; }
    bool IsChannelMsg() const { return IsOrdinary() && status >= 0x80 && status < 0xF0; }
    bool IsSystemMessage() const { return IsOrdinary() && status >= 0xF0; }
    bool IsSysExN() const { return IsOrdinary() && status == SYSEX_START_N; }
    bool IsSysExA() const { return IsOrdinary() && status == SYSEX_START_A; }
    bool IsSysExURT() const { return IsSysExN() && byte1 == 0x7F; }
    bool IsMTC() const { return IsOrdinary() && status == MTC; }
    bool IsSongPosition() const { return IsOrdinary() && status == SONG_POSITION; }
    bool IsSongSelect() const { return IsOrdinary() && status == SONG_SELECT; }
    bool IsTuneRequest() const { return IsOrdinary() && status == TUNE_REQUEST; }
    bool IsMetaEvent() const { return IsOrdinary() && status == META_EVENT; }
    bool IsTextEvent() const {
        return IsMetaEvent() && byte1 >= META_GENERIC_TEXT && byte1 <= META_LAST_TEXT;
    }
    bool IsAllNotesOff() const { return IsControlChange() && byte1 > C_LOCAL; }
    bool IsChannelPrefix() const { return IsMetaEvent() && byte1 == META_CHANNEL_PREFIX; }
    bool IsDataEnd() const { return IsMetaEvent() && byte1 == META_DATA_END; }
    // Tempo, time and key signatures need the payload their getters read; shorter ones are plain meta.
    bool IsTempo() const { return IsMetaEvent() && byte1 == META_TEMPO && metaLength >= 3; }
    bool IsTimeSig() const { return IsMetaEvent() && byte1 == META_TIMESIG && metaLength >= 5; }
    bool IsKeySig() const { return IsMetaEvent() && byte1 == META_KEYSIG && metaLength >= 2; }
    bool IsBeatMarker() const { return kind == BEAT_MARKER; }
    bool IsUserAppMarker() const { return kind == USER_APP_MARKER; }
    bool IsNoOp() const { return kind == NO_OP; }

    // Pitch bend as -8192..8191.
    short GetBenderValue() const { return static_cast<short>((byte1 | byte2 << 7) - 8192); }
    unsigned short GetMetaValue() const { return static_cast<unsigned short>(byte2 | byte3 << 8); }
    unsigned short GetLoopNumber() const { return GetMetaValue(); }
    unsigned char GetTimeSigNumerator() const { return byte2; }
    unsigned char GetTimeSigDenominator() const { return byte3; }
    unsigned char GetTimeSigDenominatorPower() const { return byte4; }
    signed char GetKeySigSharpFlats() const { return static_cast<signed char>(byte2); }
    unsigned char GetKeySigMajorMinor() const { return byte3; }
    // Microseconds per quarter note.
    uint32_t GetTempo() const { return uint32_t(byte2) << 16 | uint32_t(byte3) << 8 | byte4; }
    // 32 times the beats per minute.
    uint32_t GetTempo32() const;
    // Pan position -1..1.
    double GetPan() const { return ((byte2 == 127 ? 128 : byte2) - 64) / 64.0; }

    // Field setters: they change only the named bytes.
    void SetStatus(unsigned char s) { status = s; }
    void SetChannel(unsigned char ch) { status = (status & 0xF0) | (ch & 0x0F); }
    void SetType(unsigned char t) { status = (t & 0xF0) | (status & 0x0F); }
    void SetByte1(unsigned char b) { byte1 = b; }
    void SetByte2(unsigned char b) { byte2 = b; }
    void SetByte3(unsigned char b) { byte3 = b; }
    void SetByte4(unsigned char b) { byte4 = b; }
    void SetByte5(unsigned char b) { byte5 = b; }
    void SetByte6(unsigned char b) { byte6 = b; }
    void SetNote(unsigned char n) { byte1 = n; }
    void SetVelocity(unsigned char v) { byte2 = v; }
    // Meta data byte i (0-4); the meta length grows to cover it.
    void SetMetaData(int i, unsigned char b);
    void SetMetaLength(unsigned char n) { metaLength = n > 5 ? 5 : n; }

    // Message setters: each clears the message first (an ordinary message), then sets its bytes.
    void SetNoteOn(unsigned char ch, unsigned char note, unsigned char vel);
    void SetNoteOff(unsigned char ch, unsigned char note, unsigned char vel);
    void SetPolyPressure(unsigned char ch, unsigned char note, unsigned char pres);
    void SetControlChange(unsigned char ch, unsigned char ctrl, unsigned char val);
    // Controller `type` (123-127) with value 0.
    void SetAllNotesOff(unsigned char ch, unsigned char type = C_ALL_NOTES_OFF);
    void SetLocal(unsigned char ch, unsigned char v);
    void SetProgramChange(unsigned char ch, unsigned char pg);
    void SetChannelPressure(unsigned char ch, unsigned char pres);
    // Bend -8192..8191 split into two 7-bit halves.
    void SetPitchBend(unsigned char ch, short val);
    void SetPitchBend(unsigned char ch, unsigned char low, unsigned char high);
    // Replaces the bend amount of a pitch-bend message, keeping its status.
    void SetBenderValue(short val);
    // Controller 10 from a position -1..1.
    void SetPan(unsigned char ch, double pos);
    void SetSysEx(unsigned char status = SYSEX_START_N);
    void SetMTC(unsigned char field, unsigned char val);
    void SetSongPosition(unsigned short pos);
    void SetSongSelect(unsigned char song);
    void SetTuneRequest();
    void SetMetaEvent(unsigned char type, unsigned char a, unsigned char b);
    void SetMetaEvent(unsigned char type, unsigned short value);
    // Makes the message a meta event of this type, keeping its data.
    void SetMetaType(unsigned char type);
    void SetMetaValue(unsigned short value);
    void SetTempo(uint32_t microseconds);
    // From 32 times the beats per minute.
    void SetTempo32(uint32_t tempo32);
    // A text meta event whose text the big message holds.
    void SetText(unsigned char type = META_GENERIC_TEXT);
    void SetDataEnd();
    void SetTimeSig(unsigned char num, unsigned char power, unsigned char clocks = 24,
                    unsigned char thirtySeconds = 8);
    void SetKeySig(signed char sharpFlats, unsigned char minor);
    void SetBeatMarker();
    void SetUserAppMarker();
    void SetNoOp();

private:
    // Clears the message and sets a channel status with two data bytes.
    void SetChannelMsg(unsigned char type, unsigned char ch, unsigned char b1, unsigned char b2);
    // Clears the message and makes it a meta event of this type and payload length.
    void SetMeta(unsigned char type, unsigned char length);

    Kind kind = ORDINARY;          // ordinary message or a sequencer marker
    unsigned char status = 0;      // MIDI status; 0xFF for a meta event
    unsigned char byte1 = 0;       // first data byte; the meta type
    unsigned char byte2 = 0;       // second data byte; meta data 1
    unsigned char byte3 = 0;       // third data byte; meta data 2
    unsigned char byte4 = 0;       // meta data 3
    unsigned char byte5 = 0;       // meta data 4
    unsigned char byte6 = 0;       // meta data 5
    unsigned char metaLength = 0;  // meta data bytes held (0-5)
};

}  // namespace tonwell
