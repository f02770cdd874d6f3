// The song player's loading, clock, announcements, progress, seeking, completion and life in the scene tree.
#include "PianoPlayerTestSupport.h"
#include "stage/Scene.h"

namespace {

using namespace playertest;

TEST_F(PlayerTest, TheClockStepsByModeAndFrame) {
    struct Case {
        int mode;
        float frameMs;
        int frames;
        int clock;  // expected playTime
    } cases[] = {
        {PlayModeFree, 15, 10, 150},              // a 15 ms frame adds 15 ms
        {PlayModeFree, 1000.0f / 60, 60, 960},    // a 16.7 ms frame adds 16 ms
        {PlayModeNonStop, 15, 400, 3000},         // held at the lead time when no chord comes
        {PlayModeDemo, 1000.0f / 60, 400, 3000},  // the same in a demonstration
        {PlayModeRecording, 15, 400, 2000},       // 2 s past the last (no) recorded note
    };
    melodySong({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        start(c.mode);
        tick(c.frameMs, c.frames);
        EXPECT_EQ(player->playTime, c.clock);
    }
}

// The 150 ticks of 10 ms have to bring the clock to exactly 1500 although 15 chords play on the
// way. If playing a chord used up a tick, each one would leave the clock 10 ms behind.
TEST_F(PlayerTest, ChordsPlayingByThemselvesCostTheClockNoTick) {
    std::vector<int> times;
    for (int t = 100; t <= 2000; t += 100) times.push_back(t);
    melodySong(times, 50);
    start(PlayModeDemo);
    tick(10, 150);
    EXPECT_EQ(player->playTime, 1500);
    EXPECT_EQ(log.chordClocks().size(), 15u);
}

TEST_F(PlayerTest, PausingStandsTheClockStill) {
    melodySong({});
    start(PlayModeFree);
    tick(10, 5);
    player->pausePlay();
    tick(10, 5);
    EXPECT_EQ(player->playTime, 50);
    // The argument true resumes at 50; start() passes false to begin the song again.
    player->startPlay(true);
    tick(10, 5);
    EXPECT_EQ(player->playTime, 100);
}

// Each recorded note moves the end of the recording to 2 s after itself. The last one falls at
// 10000, so both the clock and the song length end at 12000, although the 5 s of further ticks
// would carry the clock past that.
TEST_F(PlayerTest, RecordingClockStopsTwoSecondsAfterTheLastNote) {
    player->setAutoPlay(PlayModeRecording);
    player->recordNoteStart();
    player->startPlay(true);
    // This loop has no tick limit. It ends because a note every second, starting at 0, keeps the
    // stopping point ahead of the clock.
    while (player->playTime <= 10000) {
        if (player->playTime % 1000 == 0) player->recordNote(60, 0, 100, 300);
        tick(10);
    }
    tick(10, 500);
    EXPECT_EQ(player->playTime, 12000);
    EXPECT_EQ(player->songLength, 12000);
}

// The hold time is the latest value the clock may reach. It becomes the chord's start only when a
// tick has prepared the chord, and a tap on that chord lets the clock go on.
TEST_F(PlayerTest, WaitModeHoldsTheClockAtTheFirstMelodyChordUntilTapped) {
    melodySong({1500, 2500});
    start(PlayModeWait);
    EXPECT_EQ(player->getHoldTime(), 3000);  // the lead time until the first tick
    tick(10);
    EXPECT_EQ(player->getHoldTime(), 1500);
    tick(10, 169);  // 1700 ms in all
    EXPECT_EQ(player->playTime, 1500);
    EXPECT_TRUE(log.chordClocks().empty());
    EXPECT_EQ(player->playNextNote(1, 0), 46);  // held for 200 ms
    EXPECT_EQ(log.chordClocks(), std::vector<int>{1500});
    // The 200 ms spent waiting are not made up: 50 ticks lead from 1500 to 2000.
    tick(10, 50);
    EXPECT_EQ(player->playTime, 2000);
}

// Each pass announces the notes from where the previous one ended up to the clock plus the lead
// time of 3000, end excluded. At 100 that is 3100, so 3099 is in and 3100 waits; at 500 it is
// 3500, so 3499 is in and 3500 is not. The bass drum at 0 is not announced as a note of its own
// but shows as the drum weight of the melody note above it.
TEST_F(PlayerTest, AnnouncementsCoverTheLeadTimeEvery200Ms) {
    beginSong();
    addNote(0, 36, 100, NoteRoleAccompaniment, 9);  // a bass drum under the first melody note
    for (int t : {0, 2999, 3099, 3100, 3499, 3500}) addNote(t, 60, 100);
    endSong();
    start(PlayModeDemo);
    struct Case {
        int ticks;                // 100 ms ticks since the start
        std::vector<int> coming;  // every note announced so far
    } cases[] = {
        {1, {0, 2999, 3099}},              // the first pass covers [0, 3100)
        {4, {0, 2999, 3099}},              // 400 ms: not yet more than 200 ms after 200
        {5, {0, 2999, 3099, 3100, 3499}},  // 500 ms: [3100, 3500)
    };
    int done = 0;
    for (const Case& c : cases) {
        // The rows count ticks from the start and the log is not cleared, so only the difference
        // is run and the expected lists grow.
        tick(100, c.ticks - done);
        done = c.ticks;
        EXPECT_EQ(log.comingTimes(), c.coming) << "after " << c.ticks << " ticks";
    }
    const PlayerCall& first = *std::find_if(log.calls.begin(), log.calls.end(),
                                            [](const PlayerCall& c) { return c.kind == PlayerCall::Coming; });
    EXPECT_EQ(first.note.drumWeight, 100);
    EXPECT_EQ(first.note.duration, 100);
}

// The packed copy is written as song.sht and wins over song.mid while it exists. Lyric characters
// go one to a melody note with spaces skipped: three notes take "abc" from "ab cd", and the two
// notes of the plain file take "ab". Language 2 reads song_t.txt instead of song.txt.
TEST_F(PlayerTest, LoadsThePackedSongBeforeThePlainOneWithItsLyrics) {
    miditest::Bytes plain = songFile({{500, 60, 200}, {1000, 62, 200}});
    miditest::Bytes packed = songFile({{500, 72, 200}, {1000, 74, 200}, {1500, 76, 200}});
    writeFile("song.mid", plain);
    ASSERT_EQ(AppContext::packAndSaveDataToFile(packed.data(), packed.size(), dir + "song.mid"), 1);
    writeFile("song.txt", {'a', 'b', ' ', 'c', 'd'});
    writeFile("song_t.txt", {'x', 'y', 'z', 'w'});

    struct Case {
        int language;
        bool packedToo;
        std::vector<int> notes;  // announced melody notes
        std::string words;       // their lyric characters
    } cases[] = {
        {0, true, {72, 74, 76}, "abc"},
        {2, true, {72, 74, 76}, "xyz"},
        {0, false, {60, 62}, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        // The removal lasts for the rest of the test, so rows that need the packed song have to
        // come before this one.
        if (!c.packedToo) std::filesystem::remove(dir + "song.sht");
        context->language = c.language;
        ASSERT_EQ(player->loadMusic("song.mid", false, 7, 0, false), 1);
        EXPECT_TRUE(player->lyricsLoaded);
        EXPECT_EQ(player->getSongTag(), 7);
        start(PlayModeDemo);
        // One tick is enough, because the first pass covers the whole lead time and the last note
        // is at 1500.
        tick(10);
        std::vector<int> notes;
        std::string words;
        for (const PlayerCall& call : log.calls) {
            if (call.kind != PlayerCall::Coming) continue;
            notes.push_back(call.note.note);
            words += call.note.word;
        }
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(words, c.words);
    }
}

// The delegate can tell two cases apart: an empty string when lyrics are shown but the song has
// none, and a null pointer when lyrics are switched off.
TEST_F(PlayerTest, ASongWithoutLyricsGivesEmptyWordsWhileLyricsAreShown) {
    writeFile("plain.mid", songFile({{0, 60, 100}, {500, 62, 100}}));
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        ASSERT_EQ(player->loadMusic("plain.mid", false, 0, 0, false), 1);
        EXPECT_FALSE(player->lyricsLoaded);
        player->showLyrics = shown;
        log.calls.clear();
        start(PlayModeDemo);
        tick(10);
        int coming = 0;
        for (const PlayerCall& call : log.calls) {
            if (call.kind != PlayerCall::Coming) continue;
            ++coming;
            EXPECT_EQ(call.note.noWord, !shown);
            EXPECT_EQ(call.note.word, "");
        }
        // Guards against a loop that compared nothing because no note was announced.
        EXPECT_EQ(coming, 2);
    }
}

// The failing loads cover a file that does not exist, a MIDI header cut off within its length
// field, and a one-letter name with no file behind it.
TEST_F(PlayerTest, ALoadThatCannotBeReadOrParsedFails) {
    writeFile("broken.mid", {'M', 'T', 'h', 'd', 0, 0});
    writeFile("ab", songFile({{0, 60, 100}}));
    EXPECT_EQ(player->loadMusic("missing.mid", false, 0, 0, false), 0);
    EXPECT_EQ(player->loadMusic("broken.mid", false, 0, 0, false), 0);
    EXPECT_EQ(player->loadMusic("x", false, 0, 0, false), 0);
    // A path too short to hold an extension is read as it stands.
    EXPECT_EQ(player->loadMusic("ab", false, 0, 0, false), 1);
}

// Percentages refer to the song length of 9200, so 50 gives 4600. The refused values come first,
// while the clock is still at 0, and must neither move it nor report progress.
TEST_F(PlayerTest, SeekMovesTheClockAndReportsProgress) {
    melodySong({1000, 5000, 9000});  // ends at 9200
    start(PlayModeNonStop);
    struct Case {
        int percent;
        int result;
        int clock;  // after the seek
    } cases[] = {{101, 0, 0}, {-1, 0, 0}, {50, 1, 4600}, {100, 1, 9200}, {0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        log.clear();
        EXPECT_EQ(player->seek(c.percent), c.result);
        EXPECT_EQ(player->playTime, c.clock);
        std::vector<int> progress = c.result ? std::vector<int>{c.percent} : std::vector<int>{};
        EXPECT_EQ(log.eventValues(PlayerEventProgress), progress);
    }
    // A new player has no song loaded, unlike the one used above.
    makePlayer(Sound::Refused);
    EXPECT_EQ(player->seekToTime(100), 0);  // no song
}

// After the seek all three chords have to play again, each scoring 100 with no late event. A hold
// time or a last chord left over from the first run would show up as a missing chord or a late
// one.
TEST_F(PlayerTest, ASeekBackwardStartsAFreshClockAndLastChord) {
    melodySong({1000, 2000, 3000});
    start(PlayModeNonStop);
    tickUntil(3000);
    tick(10, 5);  // the last chord has played and nothing is left to prepare
    player->seekToTime(500);
    log.clear();
    ASSERT_TRUE(playToCompletion());
    EXPECT_EQ(log.chordClocks(), (std::vector<int>{1000, 2000, 3000}));
    EXPECT_TRUE(log.events(PlayerEventLate).empty());
    EXPECT_EQ(log.eventValues(PlayerEventHitScore), (std::vector<int>{100, 100, 100}));
}

// The clock and the song length have to agree about the cut. If they did not, percentages could
// leave the range of 0 to 100 or end on another value.
TEST_F(PlayerTest, ProgressStaysWithinTheSongAfterItsPreludeIsCut) {
    // The accompaniment leads in for 4 s; cutting it moves the melody to 2 s.
    writeFile("prelude.mid", songFile({{0, 48, 500, 1}, {4000, 60, 500}, {5000, 62, 500}, {6000, 64, 500}}));
    ASSERT_EQ(player->loadMusic("prelude.mid", false, 0, 0, true), 1);
    EXPECT_EQ(player->firstMelodyTime, 2000);
    start(PlayModeDemo);
    ASSERT_TRUE(playToCompletion());
    std::vector<int> progress = log.eventValues(PlayerEventProgress);
    ASSERT_FALSE(progress.empty());
    for (int percent : progress) EXPECT_TRUE(percent >= 0 && percent <= 100) << percent;
    EXPECT_EQ(progress.back(), 100);
}

TEST_F(PlayerTest, ProgressComesOnceASecondAndPlayTimeEveryTickInPlayback) {
    melodySong({20000});
    start(PlayModeDemo);
    // These are 3.5 s of ticks, so the fourth report is not due yet.
    tick(10, 350);
    EXPECT_EQ(log.eventValues(PlayerEventProgress), (std::vector<int>{5, 10, 15}));
    start(PlayModePlayback);
    tick(10, 3);
    EXPECT_EQ(log.eventValues(PlayerEventPlayTime), (std::vector<int>{10, 20, 30}));
    EXPECT_TRUE(log.events(PlayerEventProgress).empty());
}

// The chord plays at 1000 and completion follows near 3000, with two ticks of tolerance. A chord
// that plays by itself counts as judged with 100.
TEST_F(PlayerTest, TheSongCompletesTwoSecondsAfterItsLastChord) {
    melodySong({1000});
    start(PlayModeNonStop);
    int ticks = 0;
    while (log.events(PlayerEventComplete).empty() && ticks < 1000) {
        tick(10);
        ++ticks;
    }
    EXPECT_EQ(log.chordClocks(), std::vector<int>{1000});
    EXPECT_NEAR(ticks * 10, 3000, 20);
    EXPECT_EQ(log.events(PlayerEventComplete), (std::vector<std::pair<int, int>>{{100, 1}}));
}

// The melody starts at 5000 with a chord every second. The last chord played has to lie at 40000
// or 41000, about 35 to 36 s after the first, although the song goes on to 60000. Completion then
// comes 2 s after that chord, as at the end of a whole song.
TEST_F(PlayerTest, ThePreviewEndsItsLengthAfterTheFirstMelodyNote) {
    std::vector<int> times;
    for (int t = 5000; t <= 60000; t += 1000) times.push_back(t);
    melodySong(times);
    start(PlayModePreview);
    int ticks = 0;
    while (log.events(PlayerEventComplete).empty() && ticks < 10000) {
        tick(10);
        ++ticks;
    }
    std::vector<int> chords = log.chordClocks();
    ASSERT_FALSE(chords.empty());
    EXPECT_LE(chords.back(), 41000);
    EXPECT_GE(chords.back(), 40000);
    EXPECT_NEAR(ticks * 10, chords.back() + 2000, 20);
}

// Uses setAutoPlay and startPlay directly because start() would clear the events under test. The
// length 2200 is the last chord at 2000 plus its 200 ms. When play resumes at 1500 the first chord
// has already played, so no second start event follows.
TEST_F(PlayerTest, StartAnnouncesTheSongLengthOnlyBeforeTheFirstChord) {
    melodySong({1000, 2000});
    player->setAutoPlay(PlayModeNonStop);
    EXPECT_EQ(log.eventValues(PlayerEventMode), std::vector<int>{0});
    player->startPlay(false);
    EXPECT_EQ(log.eventValues(PlayerEventStart), std::vector<int>{2200});
    tick(10, 150);
    player->pausePlay();
    player->startPlay(true);
    EXPECT_EQ(log.eventValues(PlayerEventStart), std::vector<int>{2200});
}

// Here the director's frames drive the clock instead of direct timerUpdate calls. Eleven frames of
// 20 ms make 220 ms; the lower bounds of 180 and 160 leave room for a few frames that do not count
// while a scene starts.
TEST_F(PlayerTest, TheTimerFollowsThePlayerFromSceneToScene) {
    melodySong({});
    start(PlayModeFree);
    stage::Director* director = stage::Director::shared();
    stage::Scene* first = stage::Scene::create();
    first->addChild(player);
    director->runWithScene(first);
    for (int i = 0; i < 11; ++i) director->stepFrame(0.02f);
    int before = player->playTime;
    EXPECT_GE(before, 180);

    // The test's own reference keeps the player alive between the two scenes, and its clock has to
    // go on from where it was.
    player->removeFromParentAndCleanup(true);
    stage::Scene* second = stage::Scene::create();
    second->addChild(player);
    director->replaceScene(second);
    for (int i = 0; i < 11; ++i) director->stepFrame(0.02f);
    EXPECT_GE(player->playTime, before + 160);
}

// The offset has to change through setInstrument alone, with no call on the player. The rows share
// one player, so instrument 0 after 138 also shows that an offset of -18 goes back to 0.
TEST_F(PlayerTest, TheContextSharesOnePlayerThatFollowsTheInstrument) {
    PianoPlayer* shared = context->sharePianoPlayer();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(context->sharePianoPlayer(), shared);
    struct Case {
        int instrument, offset;
    } cases[] = {{24, -12}, {26, -12}, {137, -12}, {139, -12}, {138, -18}, {0, 0}, {131, 0}, {128, 0}};
    for (const Case& c : cases) {
        context->setInstrument(c.instrument);
        EXPECT_EQ(shared->noteOffset, c.offset) << c.instrument;
    }
}

}  // namespace
