// Writes the importer fuzz target's seed corpus: songs with a melody to find, drums, several tracks, odd
// tempos and notes near the top of the range, a recording, and lyric texts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MidiEventMan.h"
#include "MidiTestSupport.h"
#include "RecordingWriter.h"
#include "SeedWriter.h"

using namespace tonwell;
using miditest::At;
using miditest::Bytes;

namespace {

constexpr int kDivision = 480;

void Put(MIDIMultiTrack& mt, int track, MIDIClockTime t, const MIDIMessage& m) {
    mt.GetTrack(track)->PutEvent(At(t, m));
}

// count notes on ch, alternating between low and low + 4, every step clocks, chords of `chord` notes.
void Part(MIDIMultiTrack& mt, int track, int ch, int program, int count, int low, MIDIClockTime step,
          int chord = 1) {
    MIDIMessage m;
    m.SetProgramChange(ch, program);
    Put(mt, track, 0, m);
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < chord; ++k)
            Put(mt, track, i * step, miditest::NoteOn(ch, low + i % 2 * 4 + k, 90));
        for (int k = 0; k < chord; ++k)
            Put(mt, track, i * step + step / 2, miditest::NoteOff(ch, low + i % 2 * 4 + k, 0));
    }
}

Bytes Encode(const MIDIMultiTrack& mt) {
    return miditest::Write(mt, mt.GetNumTracks());
}

// A piano melody over bass chords, for the detection to find.
Bytes Melody() {
    MIDIMultiTrack mt(3);
    mt.SetClksPerBeat(kDivision);
    Put(mt, 0, 0, miditest::Tempo(500000));
    Put(mt, 0, 0, miditest::TimeSig(3, 2));
    Part(mt, 1, 0, 0, 60, 70, 240);
    Part(mt, 2, 1, 33, 20, 40, 720, 3);
    return Encode(mt);
}

Bytes Drums() {
    MIDIMultiTrack mt(1);
    mt.SetClksPerBeat(kDivision);
    for (int n = 35; n <= 60; ++n) {
        Put(mt, 0, (n - 35) * 60, miditest::NoteOn(9, n, 100));
        Put(mt, 0, (n - 35) * 60 + 30, miditest::NoteOn(9, n, 0));
    }
    return Encode(mt);
}

// Channels 3, 5 and 12 on tracks 1 to 3, with notes less than an octave below the top.
Bytes Tracks() {
    MIDIMultiTrack mt(4);
    mt.SetClksPerBeat(96);
    Part(mt, 1, 3, 24, 8, 110, 48);
    Part(mt, 2, 5, 0, 8, 60, 96);
    Part(mt, 3, 12, 73, 8, 100, 48);
    return Encode(mt);
}

Bytes TempoZero() {
    MIDIMultiTrack mt(2);
    mt.SetClksPerBeat(kDivision);
    Put(mt, 0, 0, miditest::Tempo(0));
    Part(mt, 1, 0, 0, 4, 60, 480);
    return Encode(mt);
}

Bytes Recording() {
    MidiEventMan man;
    for (int i = 0; i < 6; ++i) {
        auto* on = new MidiEvent(MidiEvent::NoteOn);
        on->time = i * 200;
        on->note = 60 + i;
        on->velocity = 255;
        on->role = NoteRoleTrackMelody;
        on->duration = 500;
        auto* off = on->clone();
        off->type = MidiEvent::NoteOff;
        off->time += 500;
        man.insertEvent(on);
        man.insertEvent(off);
    }
    const std::vector<uint8_t> file = writeRecording(*man.getMelodyList(), false);
    return Bytes(file.begin(), file.end());
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

}  // namespace

int main(int argc, char** argv) {
    return fuzzseeds::writeSeeds(
        argc, argv,
        {
            {"melody.mid", Melody()},
            {"drums.mid", Drums()},
            {"tracks.mid", Tracks()},
            {"tempo_zero.mid", TempoZero()},
            {"recording.mid", Recording()},
            {"lyrics.txt", Text("\xEF\xBB\xBF春眠 不觉晓\n+处处-闻啼鸟\r\n\xE3\x80\x80la \xF0\x9F\x8E\xB5")},
            {"cut.txt", Text("do re mi \xE4\xB8")},
        },
        [](const Bytes&) { return true; });
}
