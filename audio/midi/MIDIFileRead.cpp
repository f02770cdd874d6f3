// Standard MIDI File parsing: header, tracks, events with running status.
#include "MIDIFileRead.h"

#include <limits>

namespace tonwell {

// Walks a Standard MIDI File from its first byte to its last and calls the sink for each thing
// found. Parse reads the header, then the declared tracks in turn; ReadTrack loops over ReadEvent,
// which works out the time and status and passes on to the reader for that kind of event. These
// share the bytes left in the track, the current time and the running status. A failure goes
// through Error, which tells the sink, and then travels up as false. The buffer has at least one
// byte, for the closing NUL.
MIDIFileRead::MIDIFileRead(MIDIFileReadStream* stream, MIDIFileEvents* events, int bufferSize)
    : in(stream), sink(events), buffer(bufferSize > 1 ? bufferSize : 1) {}

int MIDIFileRead::ReadNumTracks() {
    error = false;
    in->Rewind();
    // The sink gets mf_header from this call too, and again from a later Parse.
    return ReadHeader() ? ntrks : 0;
}

bool MIDIFileRead::Parse() {
    error = false;
    in->Rewind();
    if (!ReadHeader()) return false;
    for (int n = 0; n < ntrks; ++n)
        if (!ReadTrack(n)) return false;
    // Reached only when all tracks were read; after a failure the sink keeps what it was given so
    // far, without this call.
    sink->SortEventsOrder();
    return true;
}

bool MIDIFileRead::Error(const char* text) {
    error = true;
    sink->mf_error(text);
    return false;
}

int MIDIFileRead::ReadByte() {
    const int c = in->ReadChar();
    if (c < 0) {
        Error("Unexpected Stream Error");
        return -1;
    }
    --toBeRead;
    return c;
}

bool MIDIFileRead::ReadNumber(int bytes, uint32_t* out) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        const int c = ReadByte();
        if (c < 0) return false;
        // Most significant byte first: 01 E0 gives 1 << 8 | 0xE0 = 480.
        v = v << 8 | static_cast<uint32_t>(c);
    }
    *out = v;
    return true;
}

bool MIDIFileRead::ReadVariableNum(uint32_t* out, int first) {
    uint32_t v = 0;
    // Four bytes at most, so a run of continuation bits cannot swallow the track.
    for (int i = 0; i < 4; ++i) {
        // first stands for the opening byte only, when the caller has already taken it from the
        // stream.
        const int c = (i == 0 && first >= 0) ? first : ReadByte();
        if (c < 0) return false;
        // Each byte adds 7 bits, and a clear high bit marks the last: 81 48 gives 1 << 7 | 0x48 =
        // 200.
        v = v << 7 | (c & 0x7F);
        if (!(c & 0x80)) break;
    }
    *out = v;
    return true;
}

bool MIDIFileRead::ReadHeader() {
    uint32_t window = 0;
    while (window != 0x4D546864) {  // "MThd", any bytes before it skipped
        const int c = ReadByte();
        if (c < 0) return false;
        // The shift pushes the oldest byte out, so the window holds the last four bytes read and
        // finds the mark at any offset.
        window = window << 8 | static_cast<uint32_t>(c);
    }
    uint32_t length, fmt, tracks, div;
    if (!ReadNumber(4, &length) || !ReadNumber(2, &fmt) || !ReadNumber(2, &tracks) || !ReadNumber(2, &div))
        return false;
    // The three fields above take 6 bytes; a longer header is skipped to its end, so that the
    // first track is found where it starts.
    for (uint32_t skipped = 6; skipped < length; ++skipped)
        if (ReadByte() < 0) return false;
    format = (fmt == 0 && tracks > 1) ? 1 : static_cast<int>(fmt);
    ntrks = static_cast<int>(tracks);
    division = static_cast<int>(div);
    sink->mf_header(format, ntrks, division);
    if (ntrks == 0) return Error("No Tracks");
    return true;
}

bool MIDIFileRead::ReadTrack(int n) {
    uint32_t id, length;
    if (!ReadNumber(4, &id)) return false;
    if (id != 0x4D54726B) return Error("Error looking for chunk type");  // "MTrk"
    if (!ReadNumber(4, &length)) return false;
    // Set after the chunk's id and length were read, so only the track's own bytes count against
    // it.
    toBeRead = length;
    // The tracks of a format 2 file are sequences played one after another: each starts where the last ended.
    if (format != 2) curTime = 0;
    // A track cannot borrow the status of the one before; its first event must bring its own.
    runningStatus = 0;
    sink->mf_starttrack(n);
    // The count is signed because an event that runs over the track's end takes it below zero,
    // which ends the loop too.
    while (toBeRead > 0 && ReadEvent()) {
    }
    sink->mf_endtrack(n);
    // The loop ends alike for a finished track and a failed event; only the flag tells them apart.
    return !error;
}

bool MIDIFileRead::ReadEvent() {
    uint32_t delta;
    if (!ReadVariableNum(&delta, -1)) return false;
    // The clock is 32 bits: a sum past it would wrap and put the track out of order.
    if (uint64_t(curTime) + delta > std::numeric_limits<MIDIClockTime>::max())
        return Error("Event time beyond the clock's range");
    curTime += delta;
    sink->UpdateTime(delta);
    const int c = ReadByte();
    if (c < 0) return false;
    int first = -1;
    if (c & 0x80) {
        runningStatus = c;
    } else {
        // A data byte here means that the status is repeated: after 90 3C 40, an event of just 3E
        // 40 is another note-on. With no earlier status it has no meaning.
        if (runningStatus == 0) return Error("Unexpected Running Status");
        // The stream is not stepped back, so this byte is handed on as the first one of the
        // message.
        first = c;
    }
    if (runningStatus < 0xF0) return ReadChannelMessage(runningStatus, first);
    if (runningStatus == SYSEX_START_N || runningStatus == SYSEX_START_A)
        return ReadSysEx(runningStatus, first);
    if (runningStatus == META_EVENT) return ReadMeta(first);
    return Error("Unexpected status byte");
}

bool MIDIFileRead::ReadChannelMessage(int status, int first) {
    // Data bytes are taken as they come, high bit or not.
    const int b1 = first >= 0 ? first : ReadByte();
    if (b1 < 0) return false;
    // Program change and channel pressure have a single data byte. Reading a second would swallow
    // the next event's delta time, so byte 2 is 0 for them.
    const int b2 = lut_msglen[status >> 4] == 3 ? ReadByte() : 0;
    if (b2 < 0) return false;
    MIDITimedMessage msg;
    msg.SetStatus(static_cast<unsigned char>(status));
    msg.SetByte1(static_cast<unsigned char>(b1));
    msg.SetByte2(static_cast<unsigned char>(b2));
    msg.SetTime(curTime);
    return sink->ChanMessage(msg) || Error("Event refused");
}

bool MIDIFileRead::ReadMeta(int first) {
    const int type = first >= 0 ? first : ReadByte();
    if (type < 0 || !ReadData(-1)) return false;
    return sink->MetaEvent(curTime, type, dataLength, buffer.data()) || Error("Event refused");
}

bool MIDIFileRead::ReadSysEx(int status, int first) {
    // Under a repeated status, the byte already read is the start of the length, whereas in
    // ReadMeta it is the type.
    if (!ReadData(first)) return false;
    return sink->mf_sysex(curTime, status, dataLength, buffer.data()) || Error("Event refused");
}

bool MIDIFileRead::ReadData(int first) {
    uint32_t length;
    if (!ReadVariableNum(&length, first)) return false;
    // Checked before any data is read, so a wrong length cannot run on into the next track.
    if (length > toBeRead) return Error("Variable length incorrect");
    const int keep = static_cast<int>(buffer.size()) - 1;
    dataLength = 0;
    for (uint32_t i = 0; i < length; ++i) {
        const int c = ReadByte();
        if (c < 0) return false;
        // Bytes that do not fit are still read, so the next event starts at the right place: with
        // a buffer of 8192, an event of 10000 bytes keeps 8191.
        if (dataLength < keep) buffer[dataLength++] = static_cast<unsigned char>(c);
    }
    buffer[dataLength] = 0;
    return true;
}

}  // namespace tonwell
