// The song player's play modes: which chords play by themselves, how the clock runs, beats, chords
// that cannot sound, and taps on chords without melody.
#include "PianoPlayerTestSupport.h"

namespace {

using namespace playertest;

class ModesTest : public PlayerTest {
protected:
    // Accompaniment at 500 and 1500 around a melody chord at 1000.
    void threeChordSong() {
        beginSong();
        addNote(500, 48, 200, NoteRoleAccompaniment, 1);
        addNote(1000, 60, 200);
        addNote(1000, 64, 200, NoteRoleAccompaniment, 1);
        addNote(1500, 50, 200, NoteRoleAccompaniment, 1);
        endSong();
    }

    int beatsAnnounced() const {
        return int(std::count_if(log.calls.begin(), log.calls.end(), [](const PlayerCall& c) {
            return c.kind == PlayerCall::Coming && c.note.type == MidiEvent::Beat;
        }));
    }
};

TEST_F(ModesTest, EachModePlaysItsOwnChords) {
    struct Case {
        int mode;
        std::vector<int> chords;  // clock at each chord played without a tap
        int clock;                // after 2 s of ticks
        bool beats;               // beats announced
        int noteEvents;           // event 13
    } cases[] = {
        {PlayModeWait, {500}, 1000, true, 0},  // waits at the melody chord
        {PlayModeNonStop, {500, 1000, 1500}, 1500, true, 0},
        {PlayModeDemo, {500, 1000, 1500}, 1500, true, 0},
        {PlayModeDemoSilent, {500, 1000, 1500}, 1500, false, 0},
        {PlayModePreview, {500, 1000, 1500}, 1500, false, 0},
        {PlayModeFree, {}, 2000, false, 0},
        {PlayModePlayback, {500, 1000, 1500}, 1500, false, 4},  // every note of every chord
        {PlayModeRecording, {}, 2000, false, 0},
        {3, {}, 500, false, 0},  // no such mode: the clock holds at the first chord
    };
    threeChordSong();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        start(c.mode);
        tick(10, 200);
        EXPECT_EQ(log.chordClocks(), c.chords);
        EXPECT_EQ(player->playTime, c.clock);
        EXPECT_EQ(beatsAnnounced() > 0, c.beats);
        EXPECT_EQ(int(log.events(PlayerEventNote).size()), c.noteEvents);
    }
}

TEST_F(ModesTest, ChordsPlayAndAreJudgedOnTimeEvenWhenNothingCanSound) {
    struct Case {
        const char* name;
        Sound sound;
        int instrument;
        bool silenced;  // the kit leaves silenced melody notes out: an empty clip
        int mode;
    } cases[] = {
        {"no sound system", Sound::None, 0, false, PlayModeNonStop},
        {"missing bank", Sound::Refused, 0, false, PlayModeNonStop},
        {"empty clip", Sound::Refused, 128, true, PlayModeNonStop},
        {"no sound system, taps", Sound::None, 0, false, PlayModeWait},
        {"sound bank", Sound::Bank, 0, false, PlayModeNonStop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sound == Sound::Bank && !soundtest::haveBank()) continue;
        context->setInstrument(c.instrument);
        makePlayer(c.sound);
        melodySong({1000, 1500, 2500});
        player->melodySilenced = c.silenced;
        start(c.mode);
        for (int i = 0; i < 1000 && log.events(PlayerEventComplete).empty(); ++i) {
            tick(10);
            bool due = player->isChordPrepared() && player->playTime == player->getHoldTime();
            if (c.mode == PlayModeWait && due) player->playNextNote(1, 0);
        }
        EXPECT_EQ(log.chordClocks(), (std::vector<int>{1000, 1500, 2500}));
        EXPECT_EQ(log.eventValues(PlayerEventHitScore), (std::vector<int>{100, 100, 100}));
        EXPECT_EQ(log.events(PlayerEventComplete), (std::vector<std::pair<int, int>>{{100, 3}}));
    }
}

TEST_F(ModesTest, BeatsComeEveryBeatUnitOfTheSong) {
    struct Case {
        bool fileBeats;  // a file with its 500 ms beats, else a song without beat markers
        int unit;        // beat unit: half the first beat, stretched past 400 ms
    } cases[] = {{true, 500}, {false, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        std::vector<FileNote> notes;
        for (int t = 0; t <= 4000; t += 100) notes.push_back({t, 60, 80});
        if (c.fileBeats) {
            writeFile("beats.mid", songFile(notes));
            ASSERT_EQ(player->loadMusic("beats.mid", false, 0, 0, false), 1);
        } else {
            beginSong();
            for (const FileNote& n : notes) addNote(n.time, n.note, n.length);
            endSong();
        }
        start(PlayModeNonStop);
        tickUntil(3000);
        std::vector<int> beats, expected;
        for (const PlayerCall& call : log.calls) {
            if (call.kind == PlayerCall::Coming && call.note.type == MidiEvent::Beat)
                beats.push_back(call.note.time);
        }
        for (int k = 1; k * c.unit <= 3000; ++k) expected.push_back(k * c.unit + 8 * c.unit);
        EXPECT_EQ(beats, expected);
    }
}

TEST_F(ModesTest, ATapOnAChordWithoutMelodyGoesForTheComingMelodyChord) {
    beginSong();
    addNote(500, 48, 100, NoteRoleAccompaniment, 1);
    addNote(600, 50, 100, NoteRoleAccompaniment, 1);
    addNote(1000, 60, 100);
    endSong();
    start(PlayModeWait);
    tick(10, 10);
    EXPECT_TRUE(player->checkNextisAutoPlay());
    // Within the window the tap skips both accompaniment chords and comes 900 ms early.
    EXPECT_EQ(player->playNextNote(1, 0), 101);
    EXPECT_EQ(log.chordClocks(), std::vector<int>{100});
    std::vector<NoteCopy> sounded = log.sounded();
    ASSERT_EQ(sounded.size(), 1u);
    EXPECT_EQ(sounded[0].note, 60);
    EXPECT_EQ(player->playTime, 1000);
    int melody[PianoPlayer::kMaxMelodyNotes];
    ASSERT_EQ(player->getLastPlayMelody(melody), 1);
    EXPECT_EQ(melody[0], 60);
}

TEST_F(ModesTest, ATapOutsideTheWindowPlaysOnlyTheFirstChordWithoutMelody) {
    beginSong();
    addNote(500, 48, 100, NoteRoleAccompaniment, 1);
    addNote(600, 50, 100, NoteRoleAccompaniment, 1);
    addNote(2000, 60, 100);
    endSong();
    start(PlayModeWait);
    tick(10, 10);
    EXPECT_EQ(player->playNextNote(1, 500), 0);  // the first chord prepared: played
    EXPECT_EQ(log.chordClocks(), std::vector<int>{100});
    EXPECT_EQ(player->playNextNote(1, 500), 0);  // the second: nothing in reach
    EXPECT_EQ(log.chordClocks(), std::vector<int>{100});
    EXPECT_EQ(log.events(PlayerEventEarly).size(), 1u);
}

}  // namespace
