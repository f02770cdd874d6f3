// The game-mode scene: score events, life, run states, the one end of a run, seeking, songs that
// cannot be opened, locked picks and the layouts of three window sizes.
#include <gtest/gtest.h>

#include <fstream>

#include "AppUIDefinition.h"
#include "MyMessageBox.h"
#include "PianoPlayer.h"
#include "PianoPlayerTestSupport.h"
#include "notes/NoteSpriteManager2.h"
#include "notes/PianoKeyboard.h"
#include "play/PauseMenu.h"
#include "play/PlayDoneMenu2.h"
#include "play/PlayModeMenu.h"
#include "play/PlayScene2.h"
#include "play/PlayTestFixture.h"
#include "screens/SongOnlineSceneEx2.h"
#include "stage/UserDefault.h"

namespace {

using playertest::FileNote;

constexpr int kTrumpet = 138;  // locked at a total of 0

// Each test makes a song current first, where it needs one, and then opens the scene. Both
// pointers are reassigned by makeSong and openScene, so a test that opens a second scene reads
// `game` anew instead of keeping a copy.
class PlayScene2Test : public PlayTest {
protected:
    PlayScene2* game = nullptr;  // the layer of the running scene
    SongItem* song = nullptr;    // the current song

    // Writes a one-channel song of `notes` (time, note, length) as "song.mid" and makes it current.
    void makeSong(const std::vector<FileNote>& notes, int lock = kLockOpen, int life = 20) {
        miditest::Bytes bytes = playertest::songFile(notes);
        // The stream is a temporary, so it closes at the end of this statement and the whole file
        // is on disk before a scene can open it. Each call overwrites the same file.
        std::ofstream(dir + "song.mid", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        song = makeCurrentSong("Test Song", lock);
        song->localPath = "song.mid";
        song->mistakeAllowance = life;
    }

    // A song of `count` notes 500 ms apart from `first` ms on.
    void makeSteadySong(int first, int count, int lock = kLockOpen, int life = 20) {
        std::vector<FileNote> notes;
        // With first = 6000 and count = 4 the notes start at 6000, 6500, 7000 and 7500 ms with
        // pitches 60 to 63. A length of 300 leaves 200 ms between notes, and the modulo keeps the
        // pitch within 60 to 71.
        for (int i = 0; i < count; ++i) notes.push_back({first + 500 * i, 60 + i % 12, 300});
        makeSong(notes, lock, life);
    }

    // Opens the game scene in a window of width x height; its menu is up.
    void openScene(float width = 480, float height = 800) {
        view.setFrameSize(width, height);
        AppContext::sharedContext()->sharedAppUIDef()->setScreenSize(int(width), int(height));
        stage::Director::shared()->runWithScene(PlayScene2::scene(false));
        frames(1);
        game = dynamic_cast<PlayScene2*>(stage::Director::shared()->getRunningScene()->getChildren()[0]);
        ASSERT_NE(game, nullptr);
    }

    // Opens the scene and presses "Play" (command 4) or "Learn" (6) on its menu.
    void startRun(int menuCommand = 4) {
        openScene();
        game->getPlayModeMenu()->playCommand(menuCommand, 0);
        frames(1);
        ASSERT_EQ(game->getRunState(), RunState::Playing);
    }

    PianoPlayer* player() { return AppContext::sharedContext()->sharePianoPlayer(); }
    void score(int code) { game->playCommand(117, code); }
};

// The thousands of a code pick the word and the remainder gives the points: 3020 is PERFECT with
// 20, and 12345 has no word of its own under 12, so it reads GOOD with 345. Points are padded to
// two characters. In these cases a life goes with the thousands 6, 7 and 8, even for 6000 with no
// points, while 2008 costs points only.
TEST_F(PlayScene2Test, ScoreEventsBecomeWordsPointsScoreAndLife) {
    makeSteadySong(6000, 4);
    startRun();
    struct Case {
        int code;
        const char* word;
        const char* points;
        int runScore, life;
    } cases[] = {
        {3020, "PERFECT", "+20", 20, 20},       {15, "GOOD", "+15", 35, 20},
        {1005, "JUST", "+ 5", 40, 20},          {2008, "TOO EARLY", "- 8", 32, 20},
        {6008, "HIT NOTHING!", "- 8", 24, 19},  {7100, "MISS A NOTE!", "-100", -76, 18},
        {8050, "HIT WRONG!", "-50", -126, 17},  {4005, "SUPER!!", "+ 5", -121, 17},
        {9003, "HOLDING...", "+ 3", -118, 17},  {9007, "HOLDING...", "+ 7", -114, 17},
        {9001, "HOLDING...", "+ 1", -113, 17},  {12345, "GOOD", "+345", 232, 17},
        {6000, "HIT NOTHING!", "- 0", 232, 16},
    };
    // One run takes all the cases, so each expected score builds on the row before. A hold reports
    // its running total: 9007 after 9003 shows + 7 but adds only 7 - 3 = 4, from -118 to -114. The
    // smaller 9001 that follows counts in full, giving -113.
    for (const Case& c : cases) {
        score(c.code);
        // Codes 4000 to 4999 write to label pair 0, the other codes here to pair 1.
        int pair = c.code / 1000 == 4 ? 0 : 1;
        EXPECT_EQ(game->getWordLabel(pair)->getString(), c.word) << c.code;
        EXPECT_EQ(game->getPointsLabel(pair)->getString(), c.points) << c.code;
        EXPECT_EQ(game->getRunScore(), c.runScore) << c.code;
        EXPECT_EQ(game->getScoreLabel()->getString(), std::to_string(c.runScore)) << c.code;
        EXPECT_EQ(game->getLife(), c.life) << c.code;
        EXPECT_EQ(game->getLifeLabel()->getString(), std::to_string(c.life)) << c.code;
    }
}

TEST_F(PlayScene2Test, SkipPreludeShowsForALongQuietStartAndDropsScores) {
    struct Case {
        int first, count;  // first melody note and notes 500 ms apart
        bool shown;
    } cases[] = {{6001, 10, true}, {6000, 3, false}};  // 11 s and 7 s songs
    for (const Case& c : cases) {
        makeSteadySong(c.first, c.count);
        startRun();
        frames(2);
        EXPECT_EQ(game->getSkipPreludeButton() != nullptr, c.shown) << c.first;
        if (!c.shown) continue;
        // While the button is up a miss costs neither life nor points; the same code after its
        // removal takes one life.
        score(7100);
        EXPECT_EQ(game->getLife(), 20);
        EXPECT_EQ(game->getRunScore(), 0);
        // The first progress after the clock passes 3001 ms removes it.
        while (player()->playTime <= 3001 && game->getSkipPreludeButton()) frames(1);
        EXPECT_GT(player()->playTime, 3001 - 20);
        // The button may outlast the limit until the next progress event. The number of frames is
        // bounded so that a button that stays fails the test instead of hanging it.
        for (int i = 0; i < 60 && game->getSkipPreludeButton(); ++i) frames(1);
        EXPECT_EQ(game->getSkipPreludeButton(), nullptr);
        score(7100);
        EXPECT_EQ(game->getLife(), 19);
    }
}

TEST_F(PlayScene2Test, LifeStaysWithinFiftyAndTheRunEndsOnceAtZero) {
    makeSteadySong(6000, 4, kLockOpen, 2);
    // The booking's request is answered before the run starts: frames spent waiting for it would
    // play the song on, and its missed notes could end the run while the request is still out.
    AppContext::sharedContext()->setUserScore(1000);
    size_t requests = rankingRequests(1);
    startRun();
    // The first two misses take life from 2 to 0 and end the run; the other two reach an ended
    // run. The total therefore falls by 2 * 100, from 1000 to 800.
    for (int i = 0; i < 4; ++i) game->playCommand(117, 7100);
    EXPECT_EQ(game->getLife(), 0);
    EXPECT_EQ(game->getRunState(), RunState::Ended);
    // Only the two misses of the run count: the later ones come after its end.
    EXPECT_EQ(AppContext::sharedContext()->getUserScore(), 800);
    EXPECT_EQ(rankingRequests(requests + 1), requests + 1);
    frames(30);
    EXPECT_EQ(server.requestCount(), requests + 1);
    ASSERT_NE(game->getResultMenu(), nullptr);

    makeSteadySong(6000, 4, kLockOpen, 48);
    startRun();
    // 48 + 5 would be 53; the gain is cut at 50 and the label shows the cut value.
    game->changLife(5);
    EXPECT_EQ(game->getLife(), 50);
    EXPECT_EQ(game->getLifeLabel()->getString(), "50");
}

TEST_F(PlayScene2Test, MenuKeyPausesAndResumesOnlyWhilePlaying) {
    makeSteadySong(500, 20);
    openScene();
    game->keyMenuClicked();
    EXPECT_EQ(game->getPauseMenu(), nullptr);
    // Before the layout there is nothing to resume.
    for (int command : {4, 55}) game->playCommand(command, 0);
    EXPECT_NE(game->getPlayModeMenu(), nullptr);
    EXPECT_TRUE(player()->isPaused());

    game->getPlayModeMenu()->playCommand(4, 0);
    frames(30);
    game->keyMenuClicked();
    EXPECT_EQ(game->getRunState(), RunState::Paused);
    EXPECT_NE(game->getPauseMenu(), nullptr);
    EXPECT_TRUE(player()->isPaused());
    // The clock is read after the pause, so 30 frames without a change prove that playback stands
    // still.
    int clock = player()->playTime;
    frames(30);
    EXPECT_EQ(player()->playTime, clock);
    game->keyMenuClicked();
    EXPECT_EQ(game->getRunState(), RunState::Playing);
    EXPECT_EQ(game->getPauseMenu(), nullptr);
    frames(30);
    EXPECT_GT(player()->playTime, clock);
}

TEST_F(PlayScene2Test, AfterTheEndNothingResumesOrJudges) {
    makeSteadySong(500, 20);
    startRun();
    frames(30);
    // The song's last note starts at 500 + 19 * 500 = 10000 ms, far beyond these 30 frames, so the
    // end comes from this event and not from the song.
    game->playEvent(PlayerEventComplete, 100, 1);
    ASSERT_EQ(game->getRunState(), RunState::Ended);
    // The total is read after the first end has been booked, so a second booking would show as a
    // difference.
    int total = AppContext::sharedContext()->getUserScore(), clock = player()->playTime;
    PlayDoneMenu2* result = game->getResultMenu();
    game->playEvent(PlayerEventComplete, 100, 1);
    game->keyMenuClicked();
    for (int command : {11, 4, 55, 6}) game->playCommand(command, 0);
    score(3020);
    game->pianoKeyDown(60);
    frames(30);
    EXPECT_EQ(game->getResultMenu(), result);
    EXPECT_EQ(game->getPauseMenu(), nullptr);
    EXPECT_EQ(game->getRunScore(), 0);
    EXPECT_TRUE(player()->isPaused());
    EXPECT_EQ(player()->playTime, clock);
    EXPECT_EQ(AppContext::sharedContext()->getUserScore(), total);
}

TEST_F(PlayScene2Test, ADemonstrationEndsInThePausePanelUnbooked) {
    makeSteadySong(500, 3);
    AppContext::sharedContext()->setUserScore(700);
    startRun(6);
    EXPECT_EQ(player()->playMode, PlayModeDemo);
    for (int i = 0; i < 600 && game->getRunState() == RunState::Playing; ++i) frames(1);
    EXPECT_EQ(game->getRunState(), RunState::Ended);
    EXPECT_NE(game->getPauseMenu(), nullptr);
    EXPECT_EQ(game->getResultMenu(), nullptr);
    EXPECT_EQ(AppContext::sharedContext()->getUserScore(), 700);
}

TEST_F(PlayScene2Test, SeekingOnlyInOpenSongs) {
    struct Case {
        int lock, percent;
        bool seeks;
    } cases[] = {{kLockOpen, 50, true}, {kLockOpen, 0, false}, {kLockDue, 50, false}};
    // The 40 notes reach to 20300 ms, so half way is about 10 s. Ten frames of play can't cover
    // the 5000 ms margin, which tells a jump from ordinary progress. Zero percent and a due song
    // leave the clock on its course.
    for (const Case& c : cases) {
        makeSteadySong(500, 40, c.lock);
        startRun();
        frames(10);
        int clock = player()->playTime;
        game->playCommand(22, c.percent);
        EXPECT_EQ(player()->playTime > clock + 5000, c.seeks) << c.lock << " " << c.percent;
    }
}

TEST_F(PlayScene2Test, ASongThatCannotBeOpenedSaysSoAndGoesBack) {
    makeSteadySong(500, 3);
    song->localPath = "missing.mid";
    // startRun can't serve here, as it asserts the Playing state and this run is expected to stand
    // ended after the first frame.
    openScene();
    game->getPlayModeMenu()->playCommand(4, 0);
    frames(1);
    // A run without notes would never end: it stands ended at once.
    ASSERT_EQ(game->getRunState(), RunState::Ended);
    MyMessageBox* box = shownBox(game);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMessageLabel()->getString(), "Unable to open this song");
    tapButton(box->getFirstButton());
    frames(40);  // the browser's transition ends
    stage::Scene* running = stage::Director::shared()->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<SongOnlineSceneEx2*>(running->getChildren()[0]), nullptr);
}

TEST_F(PlayScene2Test, WithoutASongTheRunIsEmptyNotBroken) {
    AppContext::sharedContext()->setInstrument(24);
    startRun();
    EXPECT_EQ(game->getLife(), 20);
    EXPECT_EQ(AppContext::sharedContext()->getInstrument(), 24);
    frames(10);
    // An absent song differs from one that fails to open: this run goes on playing, with a life of
    // 20 and the instrument chosen before.
    EXPECT_EQ(game->getRunState(), RunState::Playing);
}

TEST_F(PlayScene2Test, ThePassOfARankedPlayerAsksForARatingOncePerRun) {
    AppContext::sharedContext()->setUserScore(600);
    // Pressing Yes in the first run stores 1 under key6666. The value outlives the scene, so the
    // second run shows no box.
    for (int run = 0; run < 2; ++run) {
        makeSteadySong(500, 3);
        startRun();
        game->playEvent(PlayerEventComplete, 100, 1);
        frames(1);
        MyMessageBox* box = shownBox(game);
        EXPECT_EQ(box != nullptr, run == 0) << run;
        if (!box) continue;
        EXPECT_EQ(textOf(box->getFirstButton()), AppContext::LOCALIZE_STRING("Yes", "Yes"));
        tapButton(box->getFirstButton());
        EXPECT_EQ(stage::UserDefault::shared()->getIntegerForKey("key6666", 0), 1);
    }
}

TEST_F(PlayScene2Test, APickOfALockedInstrumentIsIgnored) {
    makeSteadySong(500, 3);
    startRun();
    game->playCommand(98, kTrumpet);
    EXPECT_EQ(AppContext::sharedContext()->getInstrument(), 0);
    // An open instrument goes through the same command, which shows that the first pick was
    // refused for its lock and not because picks are ignored during a run.
    game->playCommand(98, 131);
    EXPECT_EQ(AppContext::sharedContext()->getInstrument(), 131);
}

TEST_F(PlayScene2Test, LayoutsFollowTheWindow) {
    struct Case {
        float width, height;
        int style, instrument;
        stage::Rect noteArea, keyboard;  // centres and sizes
    } cases[] = {
        {480, 800, 0, 0, {240, 400, 480, 720}, {}},
        {800, 1280, 0, 0, {400, 640, 800, 1152}, {}},
        {800, 480, 0, 0, {400, 240, 432, 432}, {}},
        {480, 800, 1, 0, {240, 520, 480, 560}, {240, 120, 480, 240}},
        {480, 800, 1, 128, {240, 544, 480, 512}, {240, 144, 480, 288}},
        {800, 480, 1, 0, {400, 336, 432, 288}, {400, 96, 800, 192}},
    };
    // Without a keyboard the note area takes 90 % of the height (800 * 0.9 = 720) and is centred;
    // in the wide window its width equals its height, 432. With a keyboard it runs from the
    // keyboard's top to the window's top: in the first such row the keyboard covers 0 to 240 and
    // the area 240 to 800, so its centre is 520. Instrument 128 gets a taller keyboard, 288
    // instead of 240.
    for (const Case& c : cases) {
        makeSteadySong(500, 3);
        song->instrument = c.instrument;
        AppContext::sharedContext()->keyboardPlayStyle = c.style;
        openScene(c.width, c.height);
        game->getPlayModeMenu()->playCommand(4, 0);
        frames(1);
        std::string name = std::to_string(int(c.width)) + "x" + std::to_string(int(c.height));
        EXPECT_EQ(game->getNoteArea().origin, c.noteArea.origin) << name;
        EXPECT_EQ(game->getNoteArea().size, c.noteArea.size) << name;
        EXPECT_EQ(game->getKeyboard() != nullptr, c.style == 1) << name;
        if (c.style == 1) {
            EXPECT_EQ(game->getKeyboardRect().origin, c.keyboard.origin) << name;
            EXPECT_EQ(game->getKeyboardRect().size, c.keyboard.size) << name;
        }
        // The status line: life label right of its icon at the top right, score below.
        float i =
            static_cast<float>(static_cast<int>(24 * AppContext::sharedContext()->sharedAppUIDef()->uiScale));
        // Only the icon's position is truncated to whole units, the label's offset of 1.2 icons is
        // not. With i = 24 at 800 x 480 the life label stands at x = 728 + 28.8 = 756.8 and y =
        // 456.
        EXPECT_EQ(game->getLifeLabel()->getPosition(),
                  stage::Vec2(static_cast<int>(c.width - 3 * i) + 1.2f * i, static_cast<int>(c.height - i)))
            << name;
        EXPECT_EQ(
            game->getScoreLabel()->getPosition(),
            stage::Vec2(static_cast<int>(c.width - 2.4f * i) + 1.2f * i, static_cast<int>(c.height - 2 * i)))
            << name;
    }
}

}  // namespace
