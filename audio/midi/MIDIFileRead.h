// The Standard MIDI File parser: reads a stream and hands every header, track and event to a sink.
#pragma once

#include <cstdint>
#include <vector>

#include "MIDIFileEvents.h"
#include "MIDIFileReadStream.h"

namespace tonwell {

class MIDIFileRead {
public:
    // Neither the stream nor the sink is owned. Message data beyond bufferSize - 1 bytes is dropped.
    MIDIFileRead(MIDIFileReadStream* stream, MIDIFileEvents* sink, int bufferSize = 8192);

    // Rewinds and reads the header; the declared track count, 0 when there is no header.
    int ReadNumTracks();
    // Rewinds and reads the whole file into the sink; false on any error (told to the sink's mf_error).
    bool Parse();

    int GetFormat() const { return format; }
    int GetNumTracks() const { return ntrks; }
    int GetDivision() const { return division; }

private:
    bool ReadHeader();
    bool ReadTrack(int n);
    bool ReadEvent();
    bool ReadChannelMessage(int status, int first);
    bool ReadMeta(int first);
    bool ReadSysEx(int status, int first);
    // A length then that many bytes into the buffer; `first` is an already read first byte, or -1.
    bool ReadData(int first);
    // Up to 4 bytes of 7 bits, most significant first.
    bool ReadVariableNum(uint32_t* out, int first);
    bool ReadNumber(int bytes, uint32_t* out);
    // The next byte, counted against the track; -1 (and an error) at the end of the stream.
    int ReadByte();
    // Tells the sink and fails the parse; always false.
    bool Error(const char* text);

    MIDIFileReadStream* in;             // where the bytes come from
    MIDIFileEvents* sink;               // where the events go
    std::vector<unsigned char> buffer;  // data of the current meta or system-exclusive event
    int dataLength = 0;                 // bytes of it kept (NUL follows)
    int format = 0;                     // file format, 0 treated as 1 when it has several tracks
    int ntrks = 0;                      // declared track count
    int division = 0;                   // clocks per beat
    int64_t toBeRead = 0;               // bytes left in the current track
    MIDIClockTime curTime = 0;          // time of the current event (format 2: from the first track's start)
    int runningStatus = 0;              // last status byte seen in the track, 0 for none
    bool error = false;                 // the parse failed
};

}  // namespace tonwell
