// The recording writer: the file's events in time order with clocks of one millisecond, every data byte a
// valid one, room for any number of notes, and a round trip through our reader and through FluidSynth.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ImportTestSupport.h"
#include "MidiParserEx.h"
#include "RecordingWriter.h"

using miditest::Bytes;

namespace {

// Played notes go through record() into a MidiEventMan, writeRecording() turns its melody list
// into MIDI bytes, and messagesOf() reads those bytes back as tuples that can be compared with a
// literal list. Expected clocks equal the recorded times because one clock is one millisecond. The
// round trip test compares the events a second parser rebuilds from the bytes instead. The last
// test renders the bytes with this sound font and looks for sound at the times of the notes; it is
// skipped where the font is not installed.
const char* const kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// A recorded note: its start, length and what the player played.
struct Played {
    // Times are in milliseconds. Note and velocity are plain ints so that a row can also hold
    // values outside 0 to 127.
    int start, length, note, velocity;
};

// The notes as the player records them: role 2, a note-off at the end and the length as duration.
void record(MidiEventMan& man, const std::vector<Played>& notes, bool withDuration = true) {
    for (const Played& p : notes) {
        auto* on = new MidiEvent(MidiEvent::NoteOn);
        on->time = p.start;
        on->note = p.note;
        on->velocity = p.velocity;
        on->role = NoteRoleTrackMelody;
        // With 0 here, the length can only be found from the time of the note-off.
        on->duration = withDuration ? p.length : 0;
        // Cloned once every field is set, so the release carries the same note and velocity as the
        // strike; the expected 0x80 messages rely on that.
        auto* off = on->clone();
        off->type = MidiEvent::NoteOff;
        off->time = p.start + p.length;
        man.insertEvent(on);
        man.insertEvent(off);
    }
}

std::vector<uint8_t> written(const std::vector<Played>& notes, bool drumKit = false,
                             bool withDuration = true) {
    MidiEventMan man;
    record(man, notes, withDuration);
    // The list belongs to man, so the bytes must be made before man goes out of scope.
    return writeRecording(*man.getMelodyList(), drumKit);
}

// One written message: clock, status and data bytes (meta events: 0xFF and their type).
using Message = std::tuple<unsigned, int, int, int>;

std::vector<Message> messagesOf(const Bytes& file) {
    tonwell::MIDIMultiTrack tracks;
    // EXPECT and not ASSERT, as an ASSERT cannot be used in a function that returns a value. After
    // a failed read a missing track gives an empty list.
    EXPECT_TRUE(miditest::Read(file, &tracks).ok);
    std::vector<Message> out;
    const tonwell::MIDITrack* track = tracks.GetTrack(0);
    for (int i = 0; track && i < track->GetNumEvents(); ++i) {
        const tonwell::MIDITimedBigMessage* m = track->GetEvent(i);
        // For a meta event the first byte is its type, so a tempo reads {0, 0xFF, 0x51, 0}; the
        // last field is set to 0 to keep its payload out of the comparison.
        out.emplace_back(m->GetTime(), m->GetStatus(), m->GetByte1(), m->IsMetaEvent() ? 0 : m->GetByte2());
    }
    return out;
}

// The note messages only.
std::vector<Message> notesOf(const Bytes& file) {
    std::vector<Message> out;
    // Program changes (0xC0 and up) and meta events (0xFF) drop out; statuses 0x80 to 0xBF stay.
    for (const Message& m : messagesOf(file))
        if (std::get<1>(m) < 0xC0) out.push_back(m);
    return out;
}

TEST(RecordingWriter, WritesTheHeaderEventsThenTheNotesInTimeOrder) {
    Bytes file = written({{0, 300, 60, 100}, {500, 200, 62, 255}});
    ASSERT_FALSE(file.empty());
    tonwell::MIDIMultiTrack tracks;
    ASSERT_TRUE(miditest::Read(file, &tracks).ok);
    EXPECT_EQ(tracks.GetNumTracks(), 1);
    // The header is "MThd", a length of four bytes and then the format, high byte first, so its
    // low byte is at 8 + 1.
    EXPECT_EQ(file[9], 0);  // format 0
    // The velocity of 255 comes out as 127, and the end of the track falls on the last release,
    // 500 + 200 = 700.
    const std::vector<Message> expected = {
        {0, 0xFF, 0x58, 0},   {0, 0xFF, 0x51, 0},   {0, 0xC0, 0, 0},      {0, 0x90, 60, 100},
        {300, 0x80, 60, 100}, {500, 0x90, 62, 127}, {700, 0x80, 62, 127}, {700, 0xFF, 0x2F, 0},
    };
    EXPECT_EQ(messagesOf(file), expected);
    // Events 0 and 1 are the time signature and the tempo, in the order checked above. A tempo
    // counts microseconds per beat, so dividing it by the clocks per beat gives the microseconds
    // of one clock.
    const tonwell::MIDITrack& track = *tracks.GetTrack(0);
    EXPECT_EQ(track.GetEvent(0)->GetTimeSigNumerator(), 4);
    EXPECT_EQ(track.GetEvent(0)->GetTimeSigDenominatorPower(), 4);
    // One clock lasts one millisecond.
    EXPECT_EQ(double(track.GetEvent(1)->GetTempo()) / tracks.GetClksPerBeat(), 1000.0);
}

TEST(RecordingWriter, OverlappingNotesAreMergedInTimeOrder) {
    struct Row {
        const char* what;
        std::vector<Played> played;
        std::vector<Message> notes;
    };
    // At equal clocks, releases of earlier notes come before new strikes, or a repeated key would
    // be cut off at once. A note of no length is the exception: at clock 100 its release follows
    // both strikes, since before its own strike it would leave the note hanging.
    const Row rows[] = {
        {"a note still sounding when the next starts",
         {{0, 500, 60, 90}, {200, 100, 64, 80}},
         {{0, 0x90, 60, 90}, {200, 0x90, 64, 80}, {300, 0x80, 64, 80}, {500, 0x80, 60, 90}}},
        {"a key struck again as it is released: the release first",
         {{0, 300, 60, 90}, {300, 100, 60, 70}},
         {{0, 0x90, 60, 90}, {300, 0x80, 60, 90}, {300, 0x90, 60, 70}, {400, 0x80, 60, 70}}},
        {"a note of no length: its own release after it",
         {{100, 0, 60, 90}, {100, 50, 62, 80}},
         {{100, 0x90, 60, 90}, {100, 0x90, 62, 80}, {100, 0x80, 60, 90}, {150, 0x80, 62, 80}}},
        {"notes beyond MIDI's range are written at its ends",
         {{0, 100, 140, 300}, {200, 100, -5, -1}},
         {{0, 0x90, 127, 127}, {100, 0x80, 127, 127}, {200, 0x90, 0, 0}, {300, 0x80, 0, 0}}},
    };
    for (const Row& row : rows) {
        Bytes file = written(row.played);
        ASSERT_FALSE(file.empty()) << row.what;
        EXPECT_EQ(notesOf(file), row.notes) << row.what;
    }
}

TEST(RecordingWriter, LengthFallsBackToTheNoteOff) {
    // The duration field is 0 here, so the release at 250 can only come from the note-off event.
    Bytes file = written({{0, 250, 60, 90}}, false, false);
    EXPECT_EQ(notesOf(file), (std::vector<Message>{{0, 0x90, 60, 90}, {250, 0x80, 60, 90}}));
}

TEST(RecordingWriter, DrumKitPlaysOnTheDrumChannel) {
    Bytes file = written({{0, 100, 36, 100}}, true);
    const std::vector<Message> messages = messagesOf(file);
    // Time signature, tempo, program, strike, release and end of track. The ASSERT also guards the
    // indexing below.
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[2], (Message{0, 0xC9, 0, 0}));  // the standard kit
    EXPECT_EQ(messages[3], (Message{0, 0x99, 36, 100}));
}

TEST(RecordingWriter, NothingForNoNotesAndRoomForMany) {
    EXPECT_TRUE(written({}).empty());
    std::vector<Played> many;
    // Each note lasts 400 ms and the next starts after 300, so neighbours overlap all the way.
    // Velocities run from 1 to 127 and skip 0, which in a note-on means a release.
    for (int i = 0; i < 5000; ++i) many.push_back({i * 300, 400, 40 + i % 50, 1 + i % 127});
    Bytes file = written(many);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(notesOf(file).size(), 10000u);
}

TEST(RecordingWriter, RoundTripThroughTheImporterKeepsTheTimes) {
    // The third note starts while the second sounds (650 lies before 700), and the last follows a
    // pause of 61234 - 1550 = 59684 clocks, a delta time that takes three bytes.
    const std::vector<Played> played = {
        {0, 300, 60, 100}, {500, 200, 62, 90}, {650, 900, 64, 80}, {61234, 10, 65, 70}};
    MidiParserEx recorder;
    record(recorder.getEventMan(), played);
    Bytes file = recorder.saveCurrentEventListToMidi(false);
    // A second parser, so the melody compared comes from the bytes alone and not from the recorded
    // events.
    MidiParserEx player;
    ASSERT_EQ(player.parseMidiBuffer(file, 0, false, false), 1);
    const MidiEventList* melody = player.getEventMan().getMelodyList();
    ASSERT_EQ(melody->length(), int(played.size()));
    for (size_t i = 0; i < played.size(); ++i) {
        const MidiEventSet* set = melody->getEventSet(int(i));
        EXPECT_EQ(set->on->time, played[i].start) << i;
        EXPECT_EQ(set->on->note, played[i].note) << i;
        EXPECT_EQ(set->on->velocity, played[i].velocity) << i;
        ASSERT_TRUE(set->off) << i;
        EXPECT_EQ(set->off->time, played[i].start + played[i].length) << i;
    }
}

// Renders file with FluidSynth's own player until it is done; the left channel at 44100 Hz.
std::vector<float> renderWithFluidSynth(const Bytes& file) {
    fluid_settings_t* settings = new_fluid_settings();
    // The player's clock follows the samples rendered, so note times hold however fast the loop
    // runs.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setnum(settings, "synth.sample-rate", 44100);
    // Reverb and chorus would lengthen the tails and raise the level measured just before the next
    // note.
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    std::vector<float> out;
    if (fluid_synth_sfload(synth, kSoundFont, 1) != FLUID_FAILED) {
        fluid_player_t* player = new_fluid_player(synth);
        if (fluid_player_add_mem(player, file.data(), file.size()) == FLUID_OK &&
            fluid_player_play(player) == FLUID_OK) {
            const int block = 64;
            std::vector<float> left(block), right(block);
            // The cap of 20 seconds ends the loop even if the player never reports that it is
            // done.
            while (out.size() < 20 * 44100 && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING) {
                fluid_synth_write_float(synth, block, left.data(), 0, 1, right.data(), 0, 1);
                out.insert(out.end(), left.begin(), left.end());
            }
        }
        delete_fluid_player(player);
    }
    // Torn down in reverse order of creation: the player uses the synth, and the synth uses the
    // settings.
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return out;
}

// The highest absolute sample between two times. One millisecond is 44.1 samples, so 300 ms
// becomes index 13230. The window is cut to the data, and an empty one gives 0, so a failed render
// fails the loudness check.
float peak(const std::vector<float>& x, int fromMs, int toMs) {
    float p = 0;
    for (size_t i = size_t(std::max(fromMs, 0)) * 441 / 10; i < std::min(x.size(), size_t(toMs) * 441 / 10);
         ++i)
        p = std::max(p, std::fabs(x[i]));
    return p;
}

TEST(RecordingWriter, FluidSynthPlaysTheNotesAtTheirTimes) {
    if (!std::filesystem::exists(kSoundFont)) GTEST_SKIP() << "no sound font at " << kSoundFont;
    struct Row {
        bool drumKit;
        int note;
    };
    for (Row row : {Row{false, 72}, Row{true, 38}}) {
        // Starts are 1500 ms apart and notes last 150 ms, which gives each one time to fade before
        // the next is measured.
        const std::vector<Played> played = {
            {300, 150, row.note, 120}, {1800, 150, row.note, 120}, {3300, 150, row.note, 120}};
        std::vector<float> out = renderWithFluidSynth(written(played, row.drumKit));
        // Each note starts at its time in milliseconds, not at 1.9 times that.
        for (const Played& p : played) {
            // For the note at 300 the windows are 150 to 295 ms and 300 to 360 ms. Played 1.9
            // times too late it would start at 570, outside the second window.
            float before = peak(out, p.start - 150, p.start - 5), after = peak(out, p.start, p.start + 60);
            EXPECT_GT(after, 0.02f) << row.drumKit << " " << p.start;
            EXPECT_GT(after, 4 * before) << row.drumKit << " " << p.start;
        }
    }
}

}  // namespace
