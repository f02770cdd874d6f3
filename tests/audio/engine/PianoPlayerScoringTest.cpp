// The song player's judging of taps and chord scores, beat events, sustained melody voices, notes sounded
// for scenes and sprites, and the recording of free play.
#include "PianoPlayerTestSupport.h"

namespace {

using namespace playertest;

using Pairs = std::vector<std::pair<int, int>>;

// The song is one melody chord at 1000 in wait mode. Once the clock reaches it, the clock stands,
// so lateness is the time the chord has been held and not a difference of clock values: 1200 ticks
// of 1 ms leave playTime at 1000 and count as 200 ms late, which scores 46. A tap judged before
// the chord moves the clock forward to 1000.
TEST_F(PlayerTest, TapsAreJudgedByTheirDistanceFromTheChord) {
    struct Case {
        const char* name;
        int tapAt;    // ms at the tap: before 1000 the clock still runs, after it the chord holds it
        int result;   // playNextNote's answer
        int event;    // the judging event: 10 score, 1 early, 2 late, 0 none
        // Not compared in the row where no chord is judged, because that row leaves the loop body
        // early.
        int average;  // the completion's average score
        int judged;   // chords judged
        int clock;    // playTime after the tap
    } cases[] = {
        {"100 ms early", 900, 78, PlayerEventHitScore, 78, 1, 1000},
        {"on time", 1000, 100, PlayerEventHitScore, 100, 1, 1000},
        {"30 ms late", 1030, 100, PlayerEventHitScore, 100, 1, 1000},
        {"200 ms late", 1200, 46, PlayerEventHitScore, 46, 1, 1000},
        {"349 ms late", 1349, 0, PlayerEventHitScore, 0, 1, 1000},
        {"350 ms late", 1350, -101, PlayerEventLate, 0, 1, 1000},
        {"2500 ms late", 4000, -101, PlayerEventLate, 0, 1, 1000},
        {"400 ms early", 600, 101, PlayerEventEarly, 0, 1, 1000},
        {"out of reach", 0, 0, PlayerEventEarly, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        melodySong({1000});
        start(PlayModeWait);
        // Steps of 1 ms let two rows sit on either side of a limit: 349 ms late is still a score,
        // though of 0, while 350 ms is a late tap with the answer -101.
        tick(1, c.tapAt);
        EXPECT_EQ(player->playNextNote(1, 0), c.result);
        EXPECT_EQ(player->playTime, c.clock);
        EXPECT_EQ(log.events(c.event).size(), 1u);
        if (c.event == PlayerEventHitScore) {
            EXPECT_EQ(log.eventValues(c.event), std::vector<int>{c.result});
        }
        EXPECT_EQ(log.events(PlayerEventHitDone).size(), size_t(c.judged));
        // An unplayed chord holds the clock in wait mode, so the song could not complete and
        // playToCompletion would only run into its limit.
        if (c.judged == 0) {
            EXPECT_TRUE(log.chordClocks().empty());
            continue;
        }
        ASSERT_TRUE(playToCompletion());
        EXPECT_EQ(log.events(PlayerEventComplete), (Pairs{{c.average, c.judged}}));
    }
}

// The taps give 78, 100 and 0. The late chord still counts in the divisor, so the average is 178 /
// 3 = 59 by integer division, not 89 over the two chords that scored.
TEST_F(PlayerTest, TheAverageCountsEarlyAndLateChordsAsZero) {
    melodySong({1000, 2000, 3000});
    start(PlayModeWait);
    tick(10, 90);  // 100 ms early: 78
    player->playNextNote(1, 0);
    tickUntil(2000);
    player->playNextNote(1, 0);  // on time: 100
    tickUntil(3000);
    // The clock already stands at 3000 and stays there; these 50 ticks only add to the time the
    // chord is held.
    tick(10, 50);  // 500 ms late
    player->playNextNote(1, 0);
    ASSERT_TRUE(playToCompletion());
    EXPECT_EQ(log.events(PlayerEventComplete), (Pairs{{(78 + 100) / 3, 3}}));
}

// In these rows a chord with melody sends two beat events, and a chord before the first melody
// note sends one or none. The first argument is 1 only where a bass drum sounds under the melody,
// the second only for the chords of three and five notes without melody. Two pitched notes alone
// send nothing, while a single drum note is enough for one event.
TEST_F(PlayerTest, ChordsCarryBeatsByTheirSizeAndDrums) {
    struct Note {
        int note, role, channel;
    };
    struct Case {
        const char* name;
        std::vector<Note> chord;  // at 1000; the first melody note comes at 5000 unless the chord has it
        Pairs beats;              // event 12 at the chord
    } cases[] = {
        {"one melody note", {{60, 1, 0}}, {{0, 0}, {0, 0}}},
        {"melody with a bass drum in five notes",
         {{60, 1, 0}, {48, 0, 1}, {52, 0, 1}, {55, 0, 1}, {36, 0, 9}},
         {{0, 0}, {1, 0}}},
        {"three notes with a snare", {{48, 0, 1}, {52, 0, 1}, {38, 0, 9}}, {{0, 1}}},
        {"five notes before the melody",
         {{48, 0, 1}, {52, 0, 1}, {55, 0, 1}, {59, 0, 1}, {62, 0, 1}},
         {{0, 1}}},
        {"two notes without drums", {{48, 0, 1}, {52, 0, 1}}, {}},
        {"a light drum alone", {{37, 0, 9}}, {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginSong();
        for (const Note& n : c.chord) addNote(1000, n.note, 100, n.role, n.channel);
        // Keeps a melody note ahead of the chord in the rows that have none, far enough away that
        // its own beats stay out of the check.
        addNote(5000, 72, 100);
        endSong();
        start(PlayModeDemo);
        // One tick beyond the chord, so that whatever it sends at clock 1000 is in the log.
        tickUntil(1010);
        Pairs beats;
        for (const PlayerCall& call : log.calls) {
            if (call.kind == PlayerCall::Event && call.type == PlayerEventBeat && call.clock == 1000)
                beats.emplace_back(call.a, call.b);
        }
        EXPECT_EQ(beats, c.beats);
    }
}

TEST_F(PlayerTest, SampledInstrumentsSoundTheMelodyOnTheirOwnVoice) {
    struct Case {
        int instrument;
        std::vector<int> chord;   // melody notes at 1000
        std::vector<int> voiced;  // notes sounded after the sustained voices were released
    } cases[] = {
        {137, {60, 55}, {48}},      // the saxophone sounds the top note an octave down
        {131, {60, 64, 64}, {64}},  // the flute sounds the top note
        {108, {60, 55}, {60, 55}},  // the other sampled instrument sounds every melody note
        {0, {60, 55}, {}},          // the piano sounds in the clip only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrument);
        context->setInstrument(c.instrument);
        // makePlayer builds this player with new and not through sharePianoPlayer, so it is fitted
        // to the instrument by hand. The offset for 137 is -12, which turns the top note 60 into
        // 48.
        player->adjustBaseNoteByInstrument();
        beginSong();
        for (int note : c.chord) addNote(1000, note, 300);
        endSong();
        start(PlayModeDemo);
        tick(10, 101);
        std::vector<int> voiced;
        // Note calls also report what sounds in the clip, so only those that follow a stop event
        // are taken as notes of the sustained voice.
        bool released = false;
        for (const PlayerCall& call : log.calls) {
            if (call.kind == PlayerCall::Event && call.type == PlayerEventStopNotes) released = true;
            if (released && call.kind == PlayerCall::Note) {
                EXPECT_EQ(call.note.program, c.instrument);
                voiced.push_back(call.note.note);
            }
        }
        EXPECT_EQ(voiced, c.voiced);
    }
}

// The instrument comes as an argument here. 131 sounds only the top note 64, once for its two
// entries and with the block's own 700 ms. 0 sounds each entry, the duplicate included, for 480 ms
// instead.
TEST_F(PlayerTest, BlocksAndDrumNotesSoundWhatTheyHold) {
    stage::RefArray<MidiEvent> block;
    for (int note : {60, 64, 64}) {
        auto* event = new MidiEvent(MidiEvent::NoteOn);
        event->note = note;
        event->duration = 700;
        block.add(event);
        // The array holds its own reference, so the one from new is given up here.
        event->release();
    }
    struct Case {
        int instrument;
        std::vector<int> notes;
        int duration;
    } cases[] = {{131, {64}, 700}, {0, {60, 64, 64}, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrument);
        log.clear();
        player->playMidiEvents(block, c.instrument);
        std::vector<int> notes;
        for (const NoteCopy& n : log.sounded()) {
            notes.push_back(n.note);
            EXPECT_EQ(n.velocity, 255);
            EXPECT_EQ(n.duration, c.duration);
        }
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(log.eventValues(PlayerEventNote), c.notes);
    }
    log.clear();
    player->playDrumNote(36, 120, 360);
    player->playDrumNote(38, 120, 360);
    // Note 36 sets the first argument, as the bass drum does within a melody chord; 38 leaves both
    // at 0.
    EXPECT_EQ(log.events(PlayerEventBeat), (Pairs{{1, 0}, {0, 0}}));
    ASSERT_EQ(log.sounded().size(), 2u);
    EXPECT_EQ(log.sounded()[0].channel, 9);
}

// Notes are stored with the instrument's offset taken out: for 24 it is -12, so 60 is stored as
// 72, 52 as 64 and 55 as 67. Playback has to give back those stored numbers at the clock times of
// the recording.
TEST_F(PlayerTest, RecordedNotesPlayBackFromTheSavedFile) {
    context->setInstrument(24);  // the guitar sounds an octave below its keys
    player->adjustBaseNoteByInstrument();
    player->recordNote(50, 24, 100, 300);  // not recording yet: ignored
    player->recordNoteStart();
    player->startPlay(true);
    const std::vector<std::pair<int, int>> takes = {{500, 60}, {900, 52}, {950, 55}, {1600, 60}};
    // The times are multiples of 10, so the 10 ms ticks stop exactly on them. The notes at 900 and
    // 950 are close together but have to stay two chords.
    for (auto [time, note] : takes) {
        tickUntil(time);
        player->recordNote(note, 24, 100, 300);
    }
    EXPECT_TRUE(player->hasRecording());
    MidiEventSet* first = player->getParser()->getEventMan().getMelodyList()->getHead();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->on->note, 72);
    EXPECT_EQ(first->on->duration, 300);
    EXPECT_EQ(player->getParser()->getEventMan().getMelodyList()->length(), 4);

    // Saving takes a full path and writes take.sht there, while loading takes the name within the
    // asset directory and finds that file from the .pls name.
    ASSERT_EQ(player->saveRecordNotesToMidi((dir + "take.pls").c_str()), 1);
    ASSERT_TRUE(std::filesystem::exists(dir + "take.sht"));
    ASSERT_EQ(player->loadMusic("take.pls", true, 0, 0, false), 1);
    start(PlayModePlayback);
    ASSERT_TRUE(playToCompletion());
    EXPECT_EQ(log.eventValues(PlayerEventNote), (std::vector<int>{72, 64, 67, 72}));
    EXPECT_EQ(log.chordClocks(), (std::vector<int>{500, 900, 950, 1600}));
}

// Covers both ways of having no notes: recording never started, and started but left empty.
TEST_F(PlayerTest, ARecordingWithoutNotesIsNotSaved) {
    EXPECT_EQ(player->saveRecordNotesToMidi((dir + "none.pls").c_str()), 0);
    player->recordNoteStart();
    EXPECT_EQ(player->saveRecordNotesToMidi((dir + "none.pls").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir + "none.sht"));
}

TEST_F(PlayerTest, ReleasingAFluteNoteEndsTheRecordedNote) {
    context->setInstrument(131);
    player->recordNoteStart();
    player->startPlay(true);
    tickUntil(200);
    player->recordNote(70, 131, 100, 7200);
    tickUntil(650);
    // The note began at 200 with a length of 7200; its release at 650 cuts that to 650 - 200 =
    // 450.
    player->stopNote(70, 0, 200);
    MidiEventSet* note = player->getParser()->getEventMan().getMelodyList()->getHead();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->on->duration, 450);
}

}  // namespace
