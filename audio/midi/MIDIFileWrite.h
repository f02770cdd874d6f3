// The Standard MIDI File encoder: headers, delta times, events with running status, track lengths.
#pragma once

#include <cstdint>

#include "MIDIFileWriteStream.h"
#include "MIDITimedBigMessage.h"

namespace tonwell {

class MIDIFileWrite {
public:
    // Writes to `stream` (not owned).
    explicit MIDIFileWrite(MIDIFileWriteStream* stream) : out(stream) {}

    // "MThd", length 6, format, track count, division: 14 bytes.
    void WriteFileHeader(int format, int ntrks, int division);
    // Starts a track: "MTrk" and a length (0 as placeholder until RewriteTrackLength).
    void WriteTrackHeader(uint32_t length = 0);
    // 7 bits a byte, most significant first, every byte but the last with bit 7 set; the byte count. A
    // number above kMaxVariableNum, which no reader reads, is an error and writes nothing.
    int WriteVariableNum(uint32_t n);
    // Largest number a variable-length field holds (four groups of 7 bits).
    static constexpr uint32_t kMaxVariableNum = 0x0FFFFFFF;
    // Writes t minus the last time; a time before it is an error and writes 0.
    void WriteDeltaTime(MIDIClockTime t);
    // An event with its delta time; events that have no bytes in a file (markers, no-operations) write
    // nothing.
    void WriteEvent(const MIDITimedBigMessage& msg);
    // FF 2F 00 at t (0: the last time) and leaves the track; only within a track.
    void WriteEndOfTrack(MIDIClockTime t);
    // Writes the finished track's length into its header and moves back to the end.
    void RewriteTrackLength();
    // FF, type, length and the text.
    void WriteTextEvent(MIDIClockTime t, unsigned char type, const char* text);

    void WriteCharacter(unsigned char c);
    void WriteShort(unsigned short v);
    void Write3Char(uint32_t v);
    void WriteLong(uint32_t v);

    // Running status is used unless turned off.
    void UseRunningStatus(bool on) { runningStatusOn = on; }
    bool ErrorOccurred() const { return error; }
    // The first error, or null.
    const char* GetErrorText() const { return errorText; }
    long GetFileLength() const { return fileLength; }
    long GetTrackLength() const { return trackLength; }

private:
    void WriteMeta(const MIDITimedBigMessage& msg);
    void WriteSysEx(const MIDITimedBigMessage& msg);
    void WriteChannel(const MIDITimedBigMessage& msg);
    // Delta time, FF, type and payload length; meta events end running status.
    void WriteMetaHeader(MIDIClockTime t, unsigned char type, uint32_t length);
    void WriteBytes(const unsigned char* data, int n);
    // A byte outside the file's and track's counts (the length rewrite).
    void PutUncounted(unsigned char c);
    void Error(const char* text);

    MIDIFileWriteStream* out;         // where the bytes go
    bool error = false;               // something failed; the file is not valid
    const char* errorText = nullptr;  // the first failure
    long fileLength = 0;              // bytes of the file so far
    long trackLength = 0;             // bytes of the current track's events
    long trackStart = 0;              // file position of the current track's header
    MIDIClockTime lastTime = 0;       // time of the last event written in the track
    unsigned char runningStatus = 0;  // last channel status written, 0 for none
    bool runningStatusOn = true;      // leave out repeated status bytes
    bool withinTrack = false;         // between a track header and its end
};

}  // namespace tonwell
