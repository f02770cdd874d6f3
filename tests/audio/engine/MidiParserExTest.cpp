// The importer: melody codes, roles, dropped notes, tempo and beat, channel and track tables, the
// 10-minute cut and the prelude, note-off pairing, and files it must refuse or bound.
#include <gtest/gtest.h>

#include "ImportTestSupport.h"
#include "MelodyCode.h"
#include "MidiParserEx.h"

using importtest::Note;
using importtest::SongFile;
using miditest::Bytes;
using Notes = std::vector<Note>;

namespace {

// Returns parseMidiBuffer's own result, 1 for an imported song and 0 for a refused one, so callers
// assert on 1 before they look at the events. Prelude skipping and drum mode stay off unless a
// test asks for them.
int import(MidiParserEx& parser, const SongFile& song, int code, bool skip = false, bool drums = false) {
    return parser.parseMidiBuffer(song.bytes(), code, skip, drums);
}

// A code packs up to three choices in decimal: 10000 raises the melody an octave, the hundreds
// hold a second channel and the last two digits the first channel. 11203 is thus channel 3 plus
// channel 12, raised. 98 and 99 come back whole as the channel, and -1 stands for no second
// channel.
TEST(MelodyCode, DecodesChannelsAndShift) {
    struct Row {
        int code, channel, second;
        bool octaveUp;
    };
    // 100 gives channel 0 alone, while 400 gives channel 0 with channel 4, so the hundreds do not
    // name a second channel in every code.
    const Row rows[] = {
        {5, 5, -1, false},    {100, 0, -1, false},  {400, 0, 4, false},
        {1203, 3, 12, false}, {11203, 3, 12, true}, {10005, 5, -1, true},
        {98, 98, -1, false},  {99, 99, -1, false},  {10099, 99, -1, true},
    };
    for (const Row& row : rows) {
        MelodyCode code = MelodyCode::decode(row.code);
        EXPECT_EQ(code.channel, row.channel) << row.code;
        EXPECT_EQ(code.secondChannel, row.second) << row.code;
        EXPECT_EQ(code.octaveUp, row.octaveUp) << row.code;
    }
}

// One note on each of channels 0, 3, 4 and 12, all on track 1, 100 ms apart.
SongFile fourChannels() {
    // Every note sits on the same track with its own start time, so only the channel can decide
    // which notes a code picks, and the order in the lists is unambiguous.
    SongFile song;
    song.note(1, 0, 60, 0, 50).note(1, 3, 62, 100, 50).note(1, 4, 64, 200, 50).note(1, 12, 66, 300, 50);
    return song;
}

TEST(MidiParserEx, MelodyCodeChoosesTheMelodyNotes) {
    struct Row {
        int code;
        Notes melody;
    };
    // Expected notes read as time, note, role, channel. Code 11203 raises both of its channels: 62
    // becomes 74 and 66 becomes 78. Code 7 names a channel without notes, which still imports but
    // leaves the melody empty.
    const Row rows[] = {
        {0, {{0, 60, NoteRoleMelody, 0}}},
        {100, {{0, 60, NoteRoleMelody, 0}}},
        {400, {{0, 60, NoteRoleMelody, 0}, {200, 64, NoteRoleMelody, 4}}},
        {1203, {{100, 62, NoteRoleMelody, 3}, {300, 66, NoteRoleMelody, 12}}},
        {11203, {{100, 74, NoteRoleMelody, 3}, {300, 78, NoteRoleMelody, 12}}},
        {7, {}},
    };
    for (const Row& row : rows) {
        MidiParserEx parser;
        ASSERT_EQ(import(parser, fourChannels(), row.code), 1);
        EXPECT_EQ(importtest::notesOf(parser.getEventMan().getMelodyList()), row.melody) << row.code;
        // The code only sorts notes between the lists. Notes it does not choose stay in the song,
        // so the total is 4 for every row, even for code 7.
        EXPECT_EQ(parser.getEventMan().length(), 4) << row.code;
    }
}

TEST(MidiParserEx, MelodyNotesLoseTheirProgramAndKeepTheirVolume) {
    SongFile song;
    tonwell::MIDIMessage volume;
    volume.SetControlChange(1, tonwell::C_MAIN_VOLUME, 90);
    // Programs and volume are set at time 0 and the notes start at 10, so the settings are already
    // in force when the notes are read.
    song.program(1, 1, 40).program(1, 2, 24).put(1, 0, volume);
    song.note(1, 1, 70, 10, 50).note(1, 2, 50, 10, 50);
    MidiParserEx parser;
    ASSERT_EQ(import(parser, song, 1), 1);
    const MidiEvent* melody = parser.getEventMan().getMelodyList()->getHead()->on;
    const MidiEvent* other = parser.getEventMan().getAccompanimentList()->getHead()->on;
    EXPECT_EQ(melody->program, 0);
    EXPECT_EQ(melody->volume, 90);
    EXPECT_EQ(other->program, 24);
    // Channel 2 gets no volume message, so its note carries the full 127.
    EXPECT_EQ(other->volume, 127);
    // The channel table still reports program 40 although the melody note itself was reset to 0;
    // the two must not be derived from each other after import.
    EXPECT_EQ(parser.getChannelInstrument(1), 40);
}

TEST(MidiParserEx, TrackOneCarriesTheMelodyOfCode99) {
    SongFile song(3);
    // Channel 0 plays on both tracks on purpose: with code 99 the track decides, so the 64 of
    // track 2 must land in the accompaniment although it shares the melody's channel.
    song.note(1, 0, 60, 0, 50).note(2, 0, 64, 0, 50).note(2, 5, 67, 100, 50);
    song.program(1, 0, 33);
    struct Row {
        int code;
        Notes melody, accompaniment;
    };
    const Row rows[] = {
        {99,
         {{0, 60, NoteRoleTrackMelody, 0}},
         {{0, 64, NoteRoleOtherTrack, 0}, {100, 67, NoteRoleOtherTrack, 5}}},
        {10099,
         {{0, 72, NoteRoleTrackMelody, 0}},
         {{0, 64, NoteRoleOtherTrack, 0}, {100, 67, NoteRoleOtherTrack, 5}}},
    };
    // The import is asserted rather than expected because the last check dereferences the head of
    // the melody list, which an empty song would not have.
    for (const Row& row : rows) {
        MidiParserEx parser;
        ASSERT_EQ(import(parser, song, row.code), 1);
        EXPECT_EQ(importtest::notesOf(parser.getEventMan().getMelodyList()), row.melody) << row.code;
        EXPECT_EQ(importtest::notesOf(parser.getEventMan().getAccompanimentList()), row.accompaniment)
            << row.code;
        EXPECT_EQ(parser.getEventMan().getMelodyList()->getHead()->on->program, 0);
    }
}

// Drum notes 35 to 60 on channel 9, one every 10 ms, and a melody note on channel 0.
SongFile drumKit() {
    // The start times rise with the note number, so the order of the imported list is also the
    // numeric order that the tests compare against. The channel 0 note starts after the last drum
    // note, which is at 250.
    SongFile song;
    for (int n = 35; n <= 60; ++n) song.note(1, 9, n, (n - 35) * 10, 5);
    song.note(1, 0, 72, 500, 100);
    return song;
}

// Walks the list through its next links and keeps list order, so a comparison with its result
// checks the sorting as well as the selection.
std::vector<int> drumNotes(const MidiEventList* list) {
    std::vector<int> out;
    for (const MidiEventSet* s = list->getHead(); s; s = s->next)
        if (s->on->channel == 9) out.push_back(s->on->note);
    return out;
}

TEST(MidiParserEx, DropsTheDrumNotesTheGameDoesNotUse) {
    // Hi-hats 42 and 44 and everything above 52 but 57 are gone; the rest stays as accompaniment.
    const std::vector<int> kept = {35, 36, 37, 38, 39, 40, 41, 43, 45, 46, 47, 48, 49, 50, 51, 52, 57};
    MidiParserEx parser;
    ASSERT_EQ(import(parser, drumKit(), 0), 1);
    EXPECT_EQ(drumNotes(parser.getEventMan().getAccompanimentList()), kept);
    for (const MidiEventSet* s = parser.getEventMan().getAccompanimentList()->getHead(); s; s = s->next)
        EXPECT_EQ(s->on->role, NoteRoleAccompaniment);
}

// The 17 drum notes that survive the import split here into 15 beats and 2 others. Code 0 would
// normally make channel 0 the melody, but in drum mode its note moves to the accompaniment under a
// role of its own.
TEST(MidiParserEx, DrumModeMakesTheBeatNotesTheMelody) {
    MidiParserEx parser;
    ASSERT_EQ(import(parser, drumKit(), 0, false, true), 1);
    const MidiEventMan& man = parser.getEventMan();
    // The beat notes (35-38, 40, 41, 43, 45-50, 52, 57) are the melody; 39 and 51 are no beats.
    EXPECT_EQ(drumNotes(man.getMelodyList()),
              (std::vector<int>{35, 36, 37, 38, 40, 41, 43, 45, 46, 47, 48, 49, 50, 52, 57}));
    EXPECT_EQ(drumNotes(man.getAccompanimentList()), (std::vector<int>{39, 51}));
    Notes others;
    for (const Note& n : importtest::notesOf(man.getAccompanimentList()))
        if (std::get<3>(n) != 9) others.push_back(n);
    EXPECT_EQ(others, (Notes{{500, 72, NoteRoleDrumMelody, 0}}));
    // Note 39 starts at 40 ms, before 51 and the channel 0 note, so it heads the list. Its role is
    // the one checkIfBeatble gives a drum note that is no beat.
    EXPECT_EQ(man.getAccompanimentList()->getHead()->on->role, NoteRoleOtherTrack);  // note 39
}

TEST(MidiParserEx, DropsNotesRaisedOrReadBeyondMidisRange) {
    SongFile song;
    // Both sides of the limit are covered: 115 + 12 = 127 stays and 116 + 12 = 128 goes on the
    // raised channel, while 127 stays and 140 goes on channel 1, which is not raised.
    song.note(1, 0, 115, 0, 50).note(1, 0, 116, 100, 50).note(1, 1, 127, 200, 50).note(1, 1, 140, 300, 50);
    MidiParserEx parser;
    ASSERT_EQ(import(parser, song, 10000), 1);  // channel 0 an octave up
    const MidiEventMan& man = parser.getEventMan();
    EXPECT_EQ(importtest::notesOf(man.getMelodyList()), (Notes{{0, 127, NoteRoleMelody, 0}}));
    EXPECT_EQ(importtest::notesOf(man.getAccompanimentList()), (Notes{{200, 127, NoteRoleAccompaniment, 1}}));
    EXPECT_EQ(man.getMaxMelodyNote(), 127);
    ASSERT_TRUE(man.getMelodyList()->getHead()->off);
    // The note-off has to be raised together with its note-on; left at 115 it would no longer name
    // the key that is sounding.
    EXPECT_EQ(man.getMelodyList()->getHead()->off->note, 127);
}

TEST(MidiParserEx, NoteOffsCloseTheirNotesFirstInFirstOut) {
    // Two notes of one key overlap; velocity-0 note-ons end notes too.
    struct Row {
        bool offAsNoteOn;
    };
    for (Row row : {Row{false}, Row{true}}) {
        SongFile song;
        // The notes span 0 to 300 and 100 to 400. First in, first out gives the first note the end
        // at 300; pairing with the latest open note would give it 400 and the second 300.
        song.note(1, 0, 60, 0, 300, 100, row.offAsNoteOn).note(1, 0, 60, 100, 300, 100, row.offAsNoteOn);
        song.note(1, 0, 62, 150, 0);  // never closed
        MidiParserEx parser;
        ASSERT_EQ(import(parser, song, 0), 1);
        const MidiEventList* melody = parser.getEventMan().getMelodyList();
        ASSERT_EQ(melody->length(), 3);
        EXPECT_EQ(melody->getEventSet(0)->off->time, 300);
        EXPECT_EQ(melody->getEventSet(1)->off->time, 400);
        EXPECT_EQ(melody->getEventSet(2)->off, nullptr);
        // The last event is the second note-off, not the last note-on at 150, so the song's end
        // includes the sounding length of its notes.
        EXPECT_EQ(parser.getEventMan().getLastEventTime(), 400);
    }
}

TEST(MidiParserEx, TempoAndFirstBeat) {
    struct Row {
        int tempo;  // µs per quarter; -1 for none
        int bpm, firstBeat;
    };
    // Beats per minute are 60,000,000 / tempo, so 400000 gives 150, and the first beat falls one
    // quarter in, at 400 ms. Without a tempo event the quarter lasts 500 ms.
    const Row rows[] = {
        {-1, 120, 500},      // beats of 500 clocks at 120 beats per minute
        {400000, 150, 400},  //
        {0, 120, 0},         // a tempo of 0 keeps 120
    };
    for (const Row& row : rows) {
        SongFile song;
        if (row.tempo >= 0) song.put(0, 0, miditest::Tempo(uint32_t(row.tempo)));
        song.note(1, 0, 60, 0, 2000);
        MidiParserEx parser;
        ASSERT_EQ(import(parser, song, 0), 1) << row.tempo;
        EXPECT_EQ(parser.getBpm(), row.bpm) << row.tempo;
        // getTempo gives 0 both for a file without a tempo and for one that states 0, hence the
        // max that turns the row's -1 into 0.
        EXPECT_EQ(parser.getTempo(), std::max(row.tempo, 0)) << row.tempo;
        // With a tempo of 0 the first beat is left unchecked, so the 0 in that row's last column
        // is only a filler.
        if (row.tempo != 0) {
            EXPECT_EQ(parser.getFirstBeatTime(), row.firstBeat) << row.tempo;
        }
    }
}

TEST(MidiParserEx, ChannelTableListsChannelsWithNotesOrPrograms) {
    SongFile song;
    song.program(1, 5, 24).program(1, 14, 73).note(1, 9, 53, 0, 10).note(1, 2, 60, 0, 10);
    MidiParserEx parser;
    ASSERT_EQ(import(parser, song, 0), 1);
    EXPECT_EQ(parser.getChannelCount(), 4);  // the dropped drum note still marks its channel
    // Channels are listed in ascending order whatever their order in the file, and an index past
    // the last entry gives -1.
    const int values[] = {2, 5, 9, 14, -1};
    for (int n = 0; n < 5; ++n) EXPECT_EQ(parser.getChannelValue(n), values[n]) << n;
    EXPECT_EQ(parser.getChannelInstrument(5), 24);
    // An instrument of 0 can mean that the channel had no program change, as here, or that the
    // channel number is out of range, as with 40.
    EXPECT_EQ(parser.getChannelInstrument(2), 0);
    EXPECT_EQ(parser.getChannelInstrument(40), 0);
    EXPECT_FALSE(parser.isMelodyChannel(2));  // no detection ran
}

TEST(MidiParserEx, TrackTableHasOneEntryPerTrackOfTheFile) {
    // More tracks than a fixed table of 80 would hold.
    SongFile song(100);
    // Track 0 stays without notes and so reports no channel. The others use t % 16, which makes
    // track 17 channel 1 and track 99 channel 3. Indexes outside the table give -1 like an empty
    // track.
    for (int t = 1; t < 100; ++t) song.note(t, t % 16, 60, t, 10);
    MidiParserEx parser;
    ASSERT_EQ(import(parser, song, 0), 1);
    EXPECT_EQ(parser.getTracksCount(), 100);
    EXPECT_EQ(parser.getTrackChannel(0), -1);
    EXPECT_EQ(parser.getTrackChannel(17), 1);
    EXPECT_EQ(parser.getTrackChannel(99), 3);
    EXPECT_EQ(parser.getTrackChannel(100), -1);
    EXPECT_EQ(parser.getTrackChannel(-1), -1);
}

TEST(MidiParserEx, SongsAreCutAfterTenMinutesAndOnlyWholeSongsLoseTheirPrelude) {
    struct Row {
        int lastNote;  // ms
        bool skip;
        int firstMelody, notes;  // after import
    };
    // In the second row the melody moves from 5000 to 2000, a shift of 3000 ms that would put the
    // prelude note of 1000 ms before the start, so it is dropped. The last row loses the note at
    // 700000 and is then neither shifted nor stripped.
    const Row rows[] = {
        {60000, false, 5000, 4},
        {60000, true, 2000, 3},    // the first melody note moves to 2000 ms, the prelude note is gone
        {700000, false, 5000, 3},  // the note past 10 minutes is gone
        {700000, true, 5000, 3},   // a cut song keeps its prelude
    };
    for (const Row& row : rows) {
        SongFile song;
        // 599000 lies just inside the limit of 600000 ms, so this note must survive the cut in
        // every row.
        song.note(1, 1, 48, 1000, 100).note(1, 0, 60, 5000, 100).note(1, 0, 62, 599000, 100);
        song.note(1, 0, 64, row.lastNote, 100);
        MidiParserEx parser;
        ASSERT_EQ(import(parser, song, 0, row.skip), 1);
        const MidiEventMan& man = parser.getEventMan();
        EXPECT_EQ(man.getMelodyList()->getHead()->getTime(), row.firstMelody) << row.lastNote << row.skip;
        EXPECT_EQ(man.length(), row.notes) << row.lastNote << row.skip;
    }
}

TEST(MidiParserEx, RefusedFileLeavesNoSong) {
    MidiParserEx parser;
    // The parser first holds a real song, so the zeros below show that a refused file clears the
    // earlier result instead of leaving it in place.
    ASSERT_EQ(import(parser, fourChannels(), 0), 1);
    ASSERT_GT(parser.getEventMan().length(), 0);
    // The header is complete and announces two tracks, but the bytes after it do not start a track
    // chunk. The file is refused both with a fixed code and with detection.
    Bytes junk = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 1, 0xE0, 'X', 'T', 'r', 'k'};
    for (int code : {0, MelodyCode::kDetect}) {
        EXPECT_EQ(parser.parseMidiBuffer(junk, code, false, false), 0);
        EXPECT_EQ(parser.getEventMan().length(), 0);
        EXPECT_EQ(parser.getChannelCount(), 0);
    }
    EXPECT_EQ(parser.parseMidiBuffer({}, 0, false, false), 0);
}

TEST(MidiParserEx, WalkOfAHostileFileIsBounded) {
    // One clock per beat at 1 µs per quarter: a beat marker every microsecond up to a last note at
    // 2^27 clocks would be billions of markers.
    Bytes file =
        miditest::File(0, 1, 1, {miditest::Track({0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x01,  // tempo 1 µs
                                                  0x00, 0x90, 60,   100,                     // a note
                                                  0xC0, 0x80, 0x80, 0x00, 0x80, 60,   0,     // 2^27 later
                                                  0x00, 0xFF, 0x2F, 0x00})});
    // At 1 µs per clock the 2^27 clocks last only about 134 seconds, so the ten-minute cut does
    // not shorten this song. Detection and prelude skipping are both switched on, and the single
    // note must still come through.
    MidiParserEx parser;
    EXPECT_EQ(parser.parseMidiBuffer(file, MelodyCode::kDetect, true, false), 1);
    EXPECT_EQ(parser.getEventMan().length(), 1);
}

}  // namespace
