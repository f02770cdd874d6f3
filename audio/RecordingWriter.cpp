// The recording file: a performance's notes written as a one-track Standard MIDI File.
#include "RecordingWriter.h"

#include <algorithm>

#include "midi/MIDIFileWriteMultiTrack.h"
#include "midi/MIDIFileWriteStreamBuffer.h"
#include "midi/MIDIMultiTrack.h"

namespace {

// One clock lasts one millisecond, so the recorded times are the clocks: a quarter note of 1000 clocks at
// 60 beats per minute, a tempo the sequencer converts without rounding.
constexpr int kDivision = 1000;  // clocks per quarter note
constexpr int kTempo = 1000000;  // microseconds per quarter note
constexpr int kDrumChannel = 9;
// Bytes of the header, the track header, the three opening events and the end of track, with room to
// spare; each note adds a note-on and a note-off of at most 4 delta bytes and 3 message bytes.
constexpr size_t kFixedBytes = 64;
constexpr size_t kBytesPerNote = 14;

// One message of the track, with its place among those of the same clock.
struct Timed {
    long clock;                    // ms from the start
    int order;                     // at one clock: 0 notes ending, 1 notes starting, 2 notes of no length
    tonwell::MIDIMessage message;  // what is written
};

// A MIDI data byte: the file format has no room for more.
unsigned char dataByte(int value) {
    return static_cast<unsigned char>(std::clamp(value, 0, 127));
}

// The note's length: its duration, else the distance to its note-off.
long lengthOf(const MidiEventSet& set) {
    long length = set.on->duration;
    if (length <= 0 && set.off) length = set.off->time - set.on->time;
    return std::max(length, 0L);
}

// The note-ons and note-offs of melody in time order, so a note still sounding when the next one starts
// keeps the track in order; at one clock, a note ends before the next starts.
std::vector<Timed> notesInTimeOrder(const MidiEventList& melody, unsigned char channel) {
    std::vector<Timed> out;
    for (const MidiEventSet* set = melody.getHead(); set; set = set->next) {
        long start = std::max(set->getTime(), 0);
        long length = lengthOf(*set);
        unsigned char note = dataByte(set->on->note), velocity = dataByte(set->on->velocity);
        Timed on{start, 1, {}}, off{start + length, length > 0 ? 0 : 2, {}};
        on.message.SetNoteOn(channel, note, velocity);
        off.message.SetNoteOff(channel, note, velocity);
        out.push_back(on);
        out.push_back(off);
    }
    std::stable_sort(out.begin(), out.end(), [](const Timed& a, const Timed& b) {
        return a.clock != b.clock ? a.clock < b.clock : a.order < b.order;
    });
    return out;
}

void put(tonwell::MIDITrack& track, const tonwell::MIDIMessage& message, long clock) {
    track.PutEvent(tonwell::MIDITimedMessage(message, tonwell::MIDIClockTime(clock)));
}

}  // namespace

std::vector<uint8_t> writeRecording(const MidiEventList& melody, bool drumKit) {
    if (!melody.getHead()) return {};
    unsigned char channel = drumKit ? kDrumChannel : 0;
    tonwell::MIDIMultiTrack tracks(1, true);
    tracks.SetClksPerBeat(kDivision);
    tonwell::MIDITrack& track = *tracks.GetTrack(0);
    tonwell::MIDIMessage message;
    message.SetTimeSig(4, 4, 24, 8);
    put(track, message, 0);
    message.SetTempo(kTempo);
    put(track, message, 0);
    // The drum kit's id 128 is no program: on the drum channel, program 0 is the standard kit.
    message.SetProgramChange(channel, 0);
    put(track, message, 0);
    std::vector<Timed> notes = notesInTimeOrder(melody, channel);
    for (const Timed& timed : notes) put(track, timed.message, timed.clock);

    std::vector<uint8_t> file(kFixedBytes + kBytesPerNote * notes.size() / 2 + 1);
    tonwell::MIDIFileWriteStreamBuffer out(reinterpret_cast<char*>(file.data()), int(file.size()));
    if (!tonwell::MIDIFileWriteMultiTrack(&tracks, &out).Write(1, kDivision)) return {};
    file.resize(size_t(out.GetSize()));
    return file;
}
