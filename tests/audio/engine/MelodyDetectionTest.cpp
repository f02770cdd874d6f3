// Melody detection of code 98: what makes a channel a melody, which of several wins, and what a song with
// one channel or none that qualifies falls back to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ImportTestSupport.h"
#include "MelodyCode.h"
#include "MidiParserEx.h"

using importtest::SongFile;

namespace {

// A channel's part: notes alternating between low and high, one every gap ms from start.
struct Part {
    // Channel 3 is also the answer that the criteria rows expect when a part qualifies.
    int channel = 3;
    int program = 0;
    // Counts single notes, not strikes: 60 notes in chords of 2 are 30 strikes.
    int notes = 60;
    // Even strikes play low and odd ones high, so with an even number of strikes the average of a
    // single-note part is midway: 72 for 70 and 74.
    int low = 70, high = 74;
    // Measured from the start of one strike to the start of the next, whatever the size of the
    // chord.
    int gap = 100;
    int start = 0;
    int chord = 1;             // notes sounding together each time
    int length = 50;           // ms each note sounds
    bool offAsNoteOn = false;  // notes end with velocity-0 note-ons
};

void add(SongFile& song, int track, const Part& p) {
    song.program(track, p.channel, p.program);
    // Here i is the index of a strike's first note and i / p.chord the number of the strike. With
    // chords of 2 and a gap of 75, i = 4 is strike 2: it is even, so notes 70 and 71 start at 150
    // ms. The inner loop also stops at p.notes, which leaves a last chord incomplete if the count
    // does not divide.
    for (int i = 0; i < p.notes; i += p.chord)
        for (int k = 0; k < p.chord && i + k < p.notes; ++k)
            song.note(track, p.channel, (i / p.chord % 2 ? p.high : p.low) + k, p.start + i / p.chord * p.gap,
                      p.length, 100, p.offAsNoteOn);
}

// A bass line that never qualifies, so that the song has two channels.
const Part kBass{.channel = 1, .program = 33, .notes = 2, .low = 36, .high = 40};

// The detected channel of a song of the bass and the given parts, each on its own track.
int detect(const std::vector<Part>& parts, MidiParserEx& parser) {
    // Track 0 gets no notes, the bass takes track 1 and the parts start at track 2, hence the two
    // extra tracks.
    SongFile song(int(parts.size()) + 2);
    add(song, 1, kBass);
    for (size_t i = 0; i < parts.size(); ++i) add(song, int(i) + 2, parts[i]);
    // The check must be an EXPECT, since an ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_EQ(parser.parseMidiBuffer(song.bytes(), MelodyCode::kDetect, false, false), 1);
    return parser.getDetectedChannel();
}

int detect(const std::vector<Part>& parts) {
    MidiParserEx parser;
    return detect(parts, parser);
}

TEST(MelodyDetection, CriteriaOfAMelodyChannel) {
    struct Row {
        const char* what;
        Part part;
        // The 0 comes from the fallback: with the bass in the song there are two channels, and
        // when neither qualifies channel 0 is chosen, though nothing plays on it.
        int answer;  // 3: the part qualifies, 0: it does not
    };
    // Each row changes as little as possible from the default part, so a failure points at one
    // criterion. 25 notes are enough with velocity-0 endings, because they make 50 note-ons. Low
    // 58 and high 60 average 59 and fail, while 59 and 61 average 60 and pass. The two interval
    // rows have the same 30 pairs and differ only in spacing and length: pairs every 25 ms rule
    // the channel out, pairs every 75 ms do not.
    const Row rows[] = {
        {"50 single notes at middle C and above on a piano", {}, 3},
        {"49 notes", {.notes = 49}, 0},
        {"velocity-0 note-ons count as notes", {.notes = 25, .offAsNoteOn = true}, 3},
        {"the drum channel", {.channel = 9}, 0},
        {"average note 59", {.low = 58, .high = 60}, 0},
        {"average note 60", {.low = 59, .high = 61}, 3},
        {"a bass", {.program = 33}, 0},
        {"a flute", {.program = 73}, 3},
        {"a dulcimer", {.program = 15}, 3},
        {"a music box", {.program = 10}, 3},
        {"a glockenspiel", {.program = 9}, 0},
        {"a trumpet", {.program = 56}, 3},
        {"a lead synth", {.program = 80}, 0},
        {"three-note chords", {.notes = 90, .chord = 3}, 0},
        {"two-note intervals in every slice", {.notes = 60, .gap = 25, .chord = 2, .length = 10}, 0},
        {"two-note intervals with rests between", {.notes = 60, .gap = 75, .chord = 2}, 3},
    };
    for (const Row& row : rows) EXPECT_EQ(detect({row.part}), row.answer) << row.what;
}

TEST(MelodyDetection, OneChordAnywhereRulesAChannelOut) {
    Part melody;
    // One strike of notes 80, 81 and 82 at 3020 ms, on the melody's channel but on a track of its
    // own. The channel is therefore judged as a whole, over its tracks.
    Part chord{.notes = 3, .low = 80, .high = 80, .start = 3020, .chord = 3};
    // Without the chord the same melody qualifies, so the chord alone makes the difference below.
    EXPECT_EQ(detect({melody}), 3);
    EXPECT_EQ(detect({melody, chord}), 0);
}

TEST(MelodyDetection, HighestTopNoteWinsThenHighestBottomNoteThenTheEarliest) {
    struct Row {
        const char* what;
        Part first, second;  // the first starts earlier
        int answer;
    };
    // The first row wins on its top note, 84 against 80, although its bottom note is lower; the
    // bottom counts only when the tops are equal. The two full ties swap the channel numbers,
    // which shows that the earlier start decides and not the lower channel. In the last row
    // channel 5 reaches 90, but its program keeps it out of the comparison.
    const Row rows[] = {
        {"higher top note",
         {.channel = 2, .low = 70, .high = 80},
         {.channel = 5, .low = 62, .high = 84, .start = 50},
         5},
        {"same top, higher bottom",
         {.channel = 2, .low = 70, .high = 80},
         {.channel = 5, .low = 72, .high = 80, .start = 50},
         5},
        {"full tie",
         {.channel = 2, .low = 70, .high = 80},
         {.channel = 5, .low = 70, .high = 80, .start = 50},
         2},
        {"full tie, higher channel first",
         {.channel = 5, .low = 70, .high = 80},
         {.channel = 2, .low = 70, .high = 80, .start = 50},
         5},
        {"a better channel that does not qualify",
         {.channel = 2},
         {.channel = 5, .program = 40, .high = 90, .start = 50},
         2},
    };
    for (const Row& row : rows) EXPECT_EQ(detect({row.first, row.second}), row.answer) << row.what;
}

TEST(MelodyDetection, TheDetectedChannelIsTheMelodyOfTheImport) {
    MidiParserEx parser;
    ASSERT_EQ(detect({Part{.channel = 4}}, parser), 4);
    EXPECT_EQ(parser.getMelodyChannel(), 4);
    // Detection settles on a single channel; -1 stands for no second one.
    EXPECT_EQ(parser.getSecondMelodyChannel(), -1);
    EXPECT_EQ(importtest::channelsOf(parser.getEventMan().getMelodyList()), std::vector<int>{4});
    EXPECT_EQ(parser.getEventMan().getMelodyList()->length(), 60);
    // The two notes of the bass, which end up as accompaniment.
    EXPECT_EQ(parser.getEventMan().getAccompanimentList()->length(), 2);
    EXPECT_TRUE(parser.isMelodyChannel(4));
    EXPECT_FALSE(parser.isMelodyChannel(1));
    EXPECT_FALSE(parser.isMelodyChannel(7));  // never played
}

// Everything an import keeps of a list's notes: times, note, role, channel, velocity, program, volume.
std::vector<std::vector<int>> everythingOf(const MidiEventList* list) {
    // A note without a note-off is recorded with an end of -1, so open notes have to match between
    // the two imports as well.
    std::vector<std::vector<int>> out;
    for (const MidiEventSet* n = list->getHead(); n; n = n->next)
        out.push_back({n->on->time, n->off ? n->off->time : -1, n->on->note, n->on->role, n->on->channel,
                       n->on->velocity, n->on->program, n->on->volume});
    return out;
}

TEST(MelodyDetection, ImportAfterDetectionIsTheImportOfTheDetectedChannel) {
    // The import after a detection replays the detection's walk; it must give what a walk of its own gives.
    int songs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(MELVARIN_ASSET_DIR)) {
        if (entry.path().extension() != ".mid") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The empty braces are the end-of-stream iterator, so the whole file is read.
        std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
        MidiParserEx detected, given;
        ASSERT_EQ(detected.parseMidiBuffer(file, MelodyCode::kDetect, false, false), 1) << entry.path();
        // The channel just detected is passed as the melody code, so this second parser imports
        // the same melody without detecting anything.
        ASSERT_EQ(given.parseMidiBuffer(file, detected.getDetectedChannel(), false, false), 1)
            << entry.path();
        const MidiEventMan &a = detected.getEventMan(), &b = given.getEventMan();
        // Comparing the lists in order also checks that both imports insert the notes in the same
        // sequence.
        EXPECT_EQ(everythingOf(a.getMelodyList()), everythingOf(b.getMelodyList())) << entry.path();
        EXPECT_EQ(everythingOf(a.getAccompanimentList()), everythingOf(b.getAccompanimentList()))
            << entry.path();
        EXPECT_EQ(a.getLastEventTime(), b.getLastEventTime()) << entry.path();
        EXPECT_EQ(detected.getTempo(), given.getTempo()) << entry.path();
        ++songs;
    }
    // Without this a directory with no songs would pass, because the loop would compare nothing.
    EXPECT_GT(songs, 20);
}

TEST(MelodyDetection, FallsBackToChannelZeroTheOnlyChannelOrTrackOne) {
    struct Row {
        const char* what;
        SongFile song;
        int answer;
        int melodyNotes;
    };
    SongFile formatZero(1), inTrackTwo(3), basses, silent;
    // Ten notes around 40 are too few and too low to qualify, so channel 6 can win only by being
    // the song's only channel.
    add(formatZero, 0, Part{.channel = 6, .notes = 10, .low = 40, .high = 41});
    add(inTrackTwo, 2, Part{.channel = 6, .notes = 10, .low = 40, .high = 41});
    // Two bass channels share a track and neither qualifies. The answer is channel 0, and the
    // three melody notes expected are the ones it plays here.
    add(basses, 1, Part{.channel = 0, .program = 33, .notes = 3});
    add(basses, 1, Part{.channel = 2, .program = 34, .notes = 4});
    // A song with a tempo and no notes still parses successfully; its melody is then kTrackOne
    // with an empty list.
    silent.put(0, 0, miditest::Tempo(500000));
    const Row rows[] = {
        {"one channel in a format-0 file", formatZero, 6, 10},
        {"one channel in a later track", inTrackTwo, 6, 10},
        {"no channel qualifies", basses, 0, 3},
        {"no notes", silent, MelodyCode::kTrackOne, 0},
    };
    for (const Row& row : rows) {
        MidiParserEx parser;
        ASSERT_EQ(parser.parseMidiBuffer(row.song.bytes(), MelodyCode::kDetect, false, false), 1) << row.what;
        EXPECT_EQ(parser.getMelodyChannel(), row.answer) << row.what;
        EXPECT_EQ(parser.getEventMan().getMelodyList()->length(), row.melodyNotes) << row.what;
    }
}

}  // namespace
