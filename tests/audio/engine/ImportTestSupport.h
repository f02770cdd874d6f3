// Songs for the importer's tests: a builder of small Standard MIDI Files timed in milliseconds, and the
// notes an import gave, as plain values.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "MidiEventList.h"
#include "MidiTestSupport.h"

namespace importtest {

using miditest::Bytes;

// A format-1 (or, with one track, format-0) file whose clocks are milliseconds at the default tempo.
class SongFile {
public:
    static constexpr int kDivision = 500;  // clocks per beat: at 120 beats per minute, one clock is 1 ms

    explicit SongFile(int tracks = 2) : events(size_t(tracks)) {}

    // A message of track at ms.
    SongFile& put(int track, int ms, const tonwell::MIDIMessage& message) {
        events[size_t(track)].push_back({ms, message});
        return *this;
    }

    // A note of length ms (none when 0); velocity-0 note-ons end it when offAsNoteOn.
    SongFile& note(int track, int channel, int note, int ms, int length, int velocity = 100,
                   bool offAsNoteOn = false) {
        put(track, ms, miditest::NoteOn(channel, note, velocity));
        if (length > 0)
            put(track, ms + length,
                offAsNoteOn ? miditest::NoteOn(channel, note, 0) : miditest::NoteOff(channel, note, 0));
        return *this;
    }

    // A program change of channel at ms.
    SongFile& program(int track, int channel, int program, int ms = 0) {
        tonwell::MIDIMessage m;
        m.SetProgramChange(channel, program);
        return put(track, ms, m);
    }

    // The file; every track in time order, as our writer needs.
    Bytes bytes() const {
        tonwell::MIDIMultiTrack tracks(int(events.size()));
        tracks.SetClksPerBeat(kDivision);
        for (size_t t = 0; t < events.size(); ++t) {
            std::vector<Timed> sorted = events[t];
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const Timed& a, const Timed& b) { return a.ms < b.ms; });
            for (const Timed& e : sorted)
                tracks.GetTrack(int(t))->PutEvent(miditest::At(tonwell::MIDIClockTime(e.ms), e.message));
        }
        Bytes file = miditest::Write(tracks, int(events.size()), 1 << 22);
        EXPECT_FALSE(file.empty());
        return file;
    }

private:
    struct Timed {
        int ms;                        // clock of the message
        tonwell::MIDIMessage message;  // what it is
    };
    std::vector<std::vector<Timed>> events;  // per track, in the order put
};

// One imported note: (start ms, note, role, channel).
using Note = std::tuple<int, int, int, int>;

// The notes of list in order.
inline std::vector<Note> notesOf(const MidiEventList* list) {
    std::vector<Note> out;
    for (const MidiEventSet* s = list->getHead(); s; s = s->next)
        out.emplace_back(s->on->time, s->on->note, s->on->role, s->on->channel);
    return out;
}

// The distinct channels of the notes of list, in order of first appearance.
inline std::vector<int> channelsOf(const MidiEventList* list) {
    std::vector<int> out;
    for (const MidiEventSet* s = list->getHead(); s; s = s->next)
        if (std::find(out.begin(), out.end(), s->on->channel) == out.end()) out.push_back(s->on->channel);
    return out;
}

}  // namespace importtest
