// Builders shared by the MIDI tests, fuzz target and benchmark: file bytes, reading them into a multitrack,
// writing one out.
#pragma once

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "midi/MIDIFileRead.h"
#include "midi/MIDIFileReadMultiTrack.h"
#include "midi/MIDIFileReadStreamBuffer.h"
#include "midi/MIDIFileWriteMultiTrack.h"
#include "midi/MIDIFileWriteStreamBuffer.h"

namespace miditest {

using Bytes = std::vector<unsigned char>;

// A track chunk: "MTrk", the length and the event bytes.
inline Bytes Track(const Bytes& events) {
    const size_t n = events.size();
    Bytes out = {'M',
                 'T',
                 'r',
                 'k',
                 static_cast<unsigned char>(n >> 24),
                 static_cast<unsigned char>(n >> 16),
                 static_cast<unsigned char>(n >> 8),
                 static_cast<unsigned char>(n)};
    out.insert(out.end(), events.begin(), events.end());
    return out;
}

// A whole file: header then the given track chunks.
inline Bytes File(int format, int ntrks, int division, std::initializer_list<Bytes> chunks) {
    Bytes out = {'M',
                 'T',
                 'h',
                 'd',
                 0,
                 0,
                 0,
                 6,
                 0,
                 static_cast<unsigned char>(format),
                 static_cast<unsigned char>(ntrks >> 8),
                 static_cast<unsigned char>(ntrks),
                 static_cast<unsigned char>(division >> 8),
                 static_cast<unsigned char>(division)};
    for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
    return out;
}

// The multitrack sink, remembering the reader's first error.
class RecordingSink : public tonwell::MIDIFileReadMultiTrack {
public:
    using MIDIFileReadMultiTrack::MIDIFileReadMultiTrack;
    void mf_error(const char* text) override {
        if (error.empty()) error = text;
    }
    std::string error;  // first error text, empty when none
};

// What reading a file gave.
struct ReadResult {
    bool ok;            // Parse succeeded
    std::string error;  // the first error text
    int format;         // the header's format as read
};

// Reads a file into `mt` the way the game does: a malloc'd block the stream takes over.
inline ReadResult Read(const unsigned char* data, size_t size, tonwell::MIDIMultiTrack* mt,
                       int bufferSize = 8192) {
    void* block = std::malloc(size ? size : 1);
    if (size) std::memcpy(block, data, size);
    tonwell::MIDIFileReadStreamBuffer stream(block, size);
    RecordingSink sink(mt);
    tonwell::MIDIFileRead reader(&stream, &sink, bufferSize);
    const bool ok = reader.Parse();
    return {ok, sink.error, reader.GetFormat()};
}

inline ReadResult Read(const Bytes& file, tonwell::MIDIMultiTrack* mt, int bufferSize = 8192) {
    return Read(file.data(), file.size(), mt, bufferSize);
}

// Writes the first `ntracks` tracks of `mt`; empty when the writer fails.
inline Bytes Write(const tonwell::MIDIMultiTrack& mt, int ntracks, int capacity = 1 << 20) {
    std::vector<char> buffer(capacity);
    tonwell::MIDIFileWriteStreamBuffer stream(buffer.data(), capacity);
    tonwell::MIDIFileWriteMultiTrack writer(&mt, &stream);
    if (!writer.Write(ntracks, mt.GetClksPerBeat())) return {};
    return Bytes(buffer.begin(), buffer.begin() + stream.GetSize());
}

// A message at a time, for filling tracks.
inline tonwell::MIDITimedBigMessage At(tonwell::MIDIClockTime t, const tonwell::MIDIMessage& m) {
    return tonwell::MIDITimedBigMessage(tonwell::MIDITimedMessage(m, t));
}

// Shorthands for the messages the tests use most.
inline tonwell::MIDIMessage NoteOn(int ch, int note, int vel) {
    tonwell::MIDIMessage m;
    m.SetNoteOn(ch, note, vel);
    return m;
}

inline tonwell::MIDIMessage NoteOff(int ch, int note, int vel) {
    tonwell::MIDIMessage m;
    m.SetNoteOff(ch, note, vel);
    return m;
}

inline tonwell::MIDIMessage Tempo(uint32_t us) {
    tonwell::MIDIMessage m;
    m.SetTempo(us);
    return m;
}

inline tonwell::MIDIMessage TimeSig(int num, int power) {
    tonwell::MIDIMessage m;
    m.SetTimeSig(num, power);
    return m;
}

}  // namespace miditest
