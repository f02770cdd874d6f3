// Standard MIDI File encoding.
#include "MIDIFileWrite.h"

#include <cstring>

namespace tonwell {

// Encodes a Standard MIDI File byte by byte into a stream. The caller writes the file header, then
// for each track its header, its events in time order, the end of track and the length rewrite.
// Counted bytes pass through WriteCharacter, which keeps the file and track lengths that
// RewriteTrackLength later seeks by. Failures do not stop the encoder: the first one sets the
// error flag and text, later ones leave the text alone, and the caller has to ask ErrorOccurred.
void MIDIFileWrite::Error(const char* text) {
    if (!error) errorText = text;
    error = true;
}

// A refused byte is not counted, so the lengths cover just the bytes the stream accepted.
void MIDIFileWrite::WriteCharacter(unsigned char c) {
    if (out->WriteChar(c) < 0) {
        Error("Buffer full");
        return;
    }
    ++fileLength;
    if (withinTrack) ++trackLength;
}

void MIDIFileWrite::PutUncounted(unsigned char c) {
    if (out->WriteChar(c) < 0) Error("Buffer full");
}

void MIDIFileWrite::WriteBytes(const unsigned char* data, int n) {
    for (int i = 0; i < n; ++i) WriteCharacter(data[i]);
}

void MIDIFileWrite::WriteShort(unsigned short v) {
    WriteCharacter(v >> 8);
    WriteCharacter(v & 0xFF);
}

// Tempo uses this: 500000 is 0x07A120 and goes out as 07 A1 20.
void MIDIFileWrite::Write3Char(uint32_t v) {
    WriteCharacter((v >> 16) & 0xFF);
    WriteShort(v & 0xFFFF);
}

void MIDIFileWrite::WriteLong(uint32_t v) {
    WriteShort(v >> 16);
    WriteShort(v & 0xFFFF);
}

void MIDIFileWrite::WriteFileHeader(int format, int ntrks, int division) {
    WriteBytes(reinterpret_cast<const unsigned char*>("MThd"), 4);
    // The header's body is the three 16-bit fields that follow, hence 6.
    WriteLong(6);
    WriteShort(static_cast<unsigned short>(format));
    WriteShort(static_cast<unsigned short>(ntrks));
    WriteShort(static_cast<unsigned short>(division));
}

void MIDIFileWrite::WriteTrackHeader(uint32_t length) {
    // Taken before "MTrk" goes out, because RewriteTrackLength finds the length field at this
    // position plus 4.
    trackStart = fileLength;
    trackLength = 0;
    // Each track counts its delta times from 0 and must begin with an explicit status byte, so
    // nothing carries over from the track before.
    lastTime = 0;
    runningStatus = 0;
    WriteBytes(reinterpret_cast<const unsigned char*>("MTrk"), 4);
    WriteLong(length);
    // Set only after the eight header bytes, which a track's length leaves out.
    withinTrack = true;
}

int MIDIFileWrite::WriteVariableNum(uint32_t n) {
    // Readers take at most four groups of 7 bits.
    if (n > kMaxVariableNum) {
        Error("Number too large for a variable-length field");
        return 0;
    }
    unsigned char groups[4];
    int count = 0;
    // Groups are collected lowest first and written in reverse. 200 splits into 0x48 and 1 and is
    // written as 81 48. Zero still gives one group, so a byte is written for it.
    do {
        groups[count++] = n & 0x7F;
        n >>= 7;
    } while (n);
    for (int i = count - 1; i >= 0; --i) WriteCharacter(groups[i] | (i ? 0x80 : 0));
    return count;
}

void MIDIFileWrite::WriteDeltaTime(MIDIClockTime t) {
    if (t < lastTime) {
        Error("Events out of order");
        WriteVariableNum(0);
    } else {
        WriteVariableNum(t - lastTime);
    }
    // Moves even after an error, so the next delta is measured from this event.
    lastTime = t;
}

// Markers and no-operations fail the meta and sysex tests and end up in WriteChannel, which drops
// them.
void MIDIFileWrite::WriteEvent(const MIDITimedBigMessage& msg) {
    if (msg.IsMetaEvent())
        WriteMeta(msg);
    else if (msg.IsSysExN() || msg.IsSysExA())
        WriteSysEx(msg);
    else
        WriteChannel(msg);
}

void MIDIFileWrite::WriteMetaHeader(MIDIClockTime t, unsigned char type, uint32_t length) {
    WriteDeltaTime(t);
    WriteCharacter(META_EVENT);
    WriteCharacter(type);
    WriteVariableNum(length);
    runningStatus = 0;
}

void MIDIFileWrite::WriteMeta(const MIDITimedBigMessage& msg) {
    const MIDIClockTime t = msg.GetTime();
    // An attached payload is tested first, so its own length and bytes are used instead of the few
    // data bytes in the record.
    if (const MIDISystemExclusive* data = msg.GetSysEx()) {
        WriteMetaHeader(t, msg.GetMetaType(), data->GetLength());
        WriteBytes(data->GetBuf(), data->GetLength());
    } else if (msg.IsTempo()) {
        WriteMetaHeader(t, META_TEMPO, 3);
        Write3Char(msg.GetTempo());
    } else if (msg.IsKeySig()) {
        WriteMetaHeader(t, META_KEYSIG, 2);
        WriteCharacter(msg.GetByte2());
        WriteCharacter(msg.GetByte3());
    } else if (msg.IsTimeSig()) {
        // The file holds four bytes while the record holds five: the denominator itself is left
        // out and only its power is written, so 6/8 begins with 06 03.
        WriteMetaHeader(t, META_TIMESIG, 4);
        WriteCharacter(msg.GetTimeSigNumerator());
        WriteCharacter(msg.GetTimeSigDenominatorPower());
        WriteCharacter(msg.GetByte5());
        WriteCharacter(msg.GetByte6());
    } else {
        WriteMetaHeader(t, msg.GetMetaType(), msg.GetMetaLength());
        for (int i = 0; i < msg.GetMetaLength(); ++i) WriteCharacter(msg.GetMetaData(i));
    }
}

void MIDIFileWrite::WriteSysEx(const MIDITimedBigMessage& msg) {
    const MIDISystemExclusive* data = msg.GetSysEx();
    // Leaving before the delta time keeps lastTime unchanged, so the skipped event's time is
    // included in the next delta.
    if (!data) return;
    WriteDeltaTime(msg.GetTime());
    WriteCharacter(msg.GetStatus());
    WriteVariableNum(data->GetLength());
    WriteBytes(data->GetBuf(), data->GetLength());
    runningStatus = 0;
}

void MIDIFileWrite::WriteChannel(const MIDITimedBigMessage& msg) {
    // Markers, no-operations and system messages have no bytes in a file: no delta either.
    if (!msg.IsChannelMsg()) return;
    WriteDeltaTime(msg.GetTime());
    const unsigned char status = msg.GetStatus();
    // A first data byte with bit 7 set would read back as a status, so it needs its status in front.
    if (!runningStatusOn || status != runningStatus || (msg.GetByte1() & 0x80)) {
        WriteCharacter(status);
        runningStatus = status;
    }
    WriteCharacter(msg.GetByte1());
    // Program change and channel pressure are two bytes long and have no second data byte.
    if (msg.GetLengthMSG() == 3) WriteCharacter(msg.GetByte2());
}

void MIDIFileWrite::WriteEndOfTrack(MIDIClockTime t) {
    if (!withinTrack) return;
    WriteDeltaTime(t ? t : lastTime);
    WriteCharacter(META_EVENT);
    WriteCharacter(META_DATA_END);
    WriteCharacter(0);
    runningStatus = 0;
    // Cleared last, so that the end event's own bytes still count towards the track length.
    withinTrack = false;
}

// Call it after WriteEndOfTrack, when trackLength is final. For a track starting at 14 with 20
// bytes of events it seeks to 18, writes four bytes, highest first, and returns to 42. The bytes
// go through PutUncounted because the placeholder was already counted.
void MIDIFileWrite::RewriteTrackLength() {
    if (out->Seek(trackStart + 4) < 0) {
        Error("Seek failed");
        return;
    }
    const uint32_t n = static_cast<uint32_t>(trackLength);
    for (int shift = 24; shift >= 0; shift -= 8) PutUncounted((n >> shift) & 0xFF);
    if (out->Seek(trackStart + 8 + trackLength) < 0) Error("Seek failed");
}

void MIDIFileWrite::WriteTextEvent(MIDIClockTime t, unsigned char type, const char* text) {
    const int n = text ? static_cast<int>(std::strlen(text)) : 0;
    WriteMetaHeader(t, type, n);
    WriteBytes(reinterpret_cast<const unsigned char*>(text), n);
}

}  // namespace tonwell
