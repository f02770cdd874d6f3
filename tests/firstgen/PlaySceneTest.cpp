// The earlier song scene and its result panel: tap windows, the key rule, mode texts, the
// skip-prelude rule, one booking per run, the touch-point limit, the count-up and the drum stave.
#include <gtest/gtest.h>

#include <fstream>

#include "PianoPlayer.h"
#include "PianoPlayerTestSupport.h"
#include "firstgen/PlayDoneMenu.h"
#include "firstgen/PlayScene.h"
#include "notes/NoteSpriteManager.h"
#include "notes/StaveNoteSprite.h"
#include "notes/StaveView.h"
#include "play/PauseMenu.h"
#include "play/PlayModeMenu.h"
#include "play/PlayRules.h"
#include "play/PlayTestFixture.h"
#include "stage/Touch.h"

namespace {

using playertest::FileNote;

class PlaySceneTest : public PlayTest {
protected:
    PlayScene* game = nullptr;  // the layer of the running scene

    // Writes a one-channel song of `count` notes 500 ms apart from `first` ms on and makes it current.
    void makeSong(int first, int count) {
        std::vector<FileNote> notes;
        for (int i = 0; i < count; ++i) notes.push_back({first + 500 * i, 60 + i % 12, 300});
        miditest::Bytes bytes = playertest::songFile(notes);
        std::ofstream(dir + "song.mid", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        makeCurrentSong("Test Song")->localPath = "song.mid";
    }

    // Opens the scene and picks "Play" (4) or "Learn" (6) on its play-mode menu.
    void startRun(int menuCommand = 4) {
        stage::Director::shared()->runWithScene(PlayScene::scene());
        frames(1);
        const auto& children = stage::Director::shared()->getRunningScene()->getChildren();
        ASSERT_FALSE(children.empty());
        game = dynamic_cast<PlayScene*>(children[0]);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->getPlayModeMenu(), nullptr);
        game->getPlayModeMenu()->playCommand(menuCommand, 0);
        frames(2);
        ASSERT_EQ(game->getPlayModeMenu(), nullptr);
    }

    PianoPlayer* player() { return AppContext::sharedContext()->sharePianoPlayer(); }

    // A drum song made current and started in Hard (style 1) or Easy (0).
    void startDrumRun(int style) {
        makeSong(1000, 8);
        AppContext::sharedContext()->currentSong->instrument = 128;
        AppContext::sharedContext()->keyboardPlayStyle = style;
        startRun();
        AppContext::sharedContext()->keyboardPlayStyle = 0;
    }

    // Hands the scene a coming note-on of `note` at `time` in `role`.
    void announce(int note, int time, int role, int type = MidiEvent::NoteOn) {
        auto* event = new MidiEvent(type);
        event->note = note;
        event->time = time;
        event->role = role;
        event->program = 128;
        event->channel = 9;
        game->playComingNoteNotify(event);
        event->release();
    }

    // A touch at a point in the window, begun and ended.
    void touchAt(const stage::Vec2& at) {
        auto* touch = new stage::Touch();
        touch->setTouchInfo(0, at.x, at.y);
        game->onTouchesBegan({touch});
        game->onTouchesEnded({touch});
        touch->release();
    }
};

TEST(PlaySceneRules, TapWindowsKeySoundsAndModeTexts) {
    struct Window {
        int instrument;
        bool hard;
        int ms;
    } windows[] = {{128, true, 225}, {128, false, 450}, {0, true, 1000}, {0, false, 1000}, {24, false, 1000}};
    for (const Window& w : windows)
        EXPECT_EQ(PlayScene::tapWindow(w.instrument, w.hard), w.ms) << w.instrument;

    const int chord[] = {60, 64, 67};
    struct Key {
        int note;
        int count;  // melody notes of the chord taken
        bool alone;
    } keys[] = {{60, 3, false}, {72, 3, false}, {52, 3, false}, {55, 3, false}, {61, 3, true}, {60, 0, true}};
    for (const Key& k : keys) EXPECT_EQ(PlayScene::keySoundsAlone(k.note, chord, k.count), k.alone) << k.note;

    EXPECT_STREQ(PlayScene::modeText(PlayModeDemo, true), "Mode: Learn");
    EXPECT_STREQ(PlayScene::modeText(PlayModeWait, true), "Mode: Hard");
    EXPECT_STREQ(PlayScene::modeText(PlayModeNonStop, false), "Mode: Easy");
}

TEST(PlaySceneRules, SkipPreludeAndCountUp) {
    // An 8000 ms song never offers the skip, however late its melody starts.
    EXPECT_FALSE(PlayRules::showsSkipPrelude(8000, 7000, 3000));
    EXPECT_FALSE(PlayRules::showsSkipPrelude(20000, 6000, 3000));
    EXPECT_TRUE(PlayRules::showsSkipPrelude(20000, 6001, 3000));
    EXPECT_EQ(PlayRules::totalTimeText(125999), "02:05");
    struct Step {
        double t;
        int shown;
    } steps[] = {{0.5, 100}, {1.0, 100}, {1.75, 150}, {2.5, 200}, {9, 200}};
    for (const Step& s : steps) EXPECT_EQ(PlayRules::countUpTotal(100, 200, s.t), s.shown) << s.t;
}

TEST_F(PlaySceneTest, EasyRunShowsModePercentsAndTheSkipOnlyForLongPreludes) {
    makeSong(8000, 30);
    startRun();
    EXPECT_EQ(game->getModeLabel()->getString(), "Mode: Easy");
    EXPECT_NE(game->getSkipPreludeButton(), nullptr);
    game->playEvent(PlayerEventHitScore, 80, 0);
    EXPECT_EQ(game->getLastInfo(), "80%");
    game->playCommand(6, 0);
    EXPECT_EQ(game->getModeLabel()->getString(), "Mode: Learn");
    game->playEvent(PlayerEventHitScore, 70, 0);
    EXPECT_NE(game->getLastInfo(), "70%");
}

TEST_F(PlaySceneTest, ShortSongHasNoSkipButton) {
    makeSong(6100, 4);  // about 8 s long
    startRun();
    frames(3);
    EXPECT_LE(player()->songLength, 8000);
    EXPECT_EQ(game->getSkipPreludeButton(), nullptr);
}

TEST_F(PlaySceneTest, AFinishedRunIsBookedOnceAndNotResumed) {
    makeSong(1000, 4);
    startRun();
    AppContext* context = AppContext::sharedContext();
    context->setUserScore(0);
    game->playEvent(PlayerEventComplete, 100, 20);
    ASSERT_NE(game->getResultMenu(), nullptr);
    int booked = context->getUserScore();
    EXPECT_EQ(booked, 100 * 12 * 20 / 200);
    EXPECT_EQ(game->getResultMenu()->getNewTotal(), booked);
    // Pause and resume do nothing while the result is up; a second end books nothing.
    game->playCommand(11, 0);
    game->playCommand(4, 0);
    EXPECT_EQ(game->getPauseMenu(), nullptr);
    EXPECT_TRUE(player()->isPaused());
    game->playEvent(PlayerEventComplete, 100, 20);
    EXPECT_EQ(context->getUserScore(), booked);
}

TEST_F(PlaySceneTest, TheFirstTenTouchPointsJudgeTheTap) {
    makeSong(1000, 4);
    startRun();
    std::vector<stage::Touch*> touches;
    for (int i = 0; i < 14; ++i) {
        auto* touch = new stage::Touch();
        touch->setTouchInfo(i, 20.0f * i, 100.0f);
        touches.push_back(touch);
    }
    game->onTouchesBegan(touches);
    EXPECT_EQ(game->getTouchCount(), PlayScene::kMaxTouchPoints);
    game->onTouchesEnded(touches);
    EXPECT_EQ(game->getTouchCount(), 0);
    for (stage::Touch* touch : touches) touch->release();
}

TEST_F(PlaySceneTest, AKeyTheLastChordLacksSoundsAsAnError) {
    makeSong(1000, 4);
    AppContext::sharedContext()->keyboardPlayStyle = 1;
    startRun();
    ASSERT_NE(game->getKeyboard(), nullptr);
    game->pianoKeyDown(61);
    EXPECT_EQ(game->getLastInfo(), AppContext::LOCALIZE_STRING("key_error", "Error"));
    AppContext::sharedContext()->keyboardPlayStyle = 0;
}

TEST_F(PlaySceneTest, ResultCountsTheTotalUpAndOffersItsButtons) {
    AppContext* context = AppContext::sharedContext();
    context->setUserScore(100);
    runScene();
    PlayDoneMenu* menu = PlayDoneMenu::create(480, 800);
    scene->addChild(menu);
    menu->setPlayAccurateRate(50, 10);
    EXPECT_EQ(textOf(menu->getInfoButton()),
              std::string(AppContext::LOCALIZE_STRING("Accurate", "")) + " : 50%");
    int total = menu->getNewTotal();
    EXPECT_EQ(total, 100 + 50 * 12 * 10 / 200);
    for (const char* key : {"Replay", "SongBook >>", "<< Home"})
        EXPECT_NE(buttonNamed(menu, AppContext::LOCALIZE_STRING(key, key)), nullptr) << key;
    frames(30, 0.1f);
    EXPECT_EQ(textOf(menu->getInfoButton()),
              "Level " + std::to_string(menu->getNewLevel()) + " Total Score : " + std::to_string(total));
}

TEST_F(PlaySceneTest, OnlyHardDrumPlayHasTheDrumStave) {
    struct Case {
        int instrument;
        int style;
        bool stave;
    };
    for (const Case& c : {Case{128, 1, true}, Case{128, 0, false}, Case{0, 1, false}}) {
        makeSong(1000, 8);
        AppContext::sharedContext()->currentSong->instrument = c.instrument;
        AppContext::sharedContext()->keyboardPlayStyle = c.style;
        startRun();
        ASSERT_EQ(game->getStave() != nullptr, c.stave) << c.instrument << " " << c.style;
        if (c.stave) {
            EXPECT_EQ(game->getStave()->getMode(), StaveView::kDrums);
        }
    }
    AppContext::sharedContext()->keyboardPlayStyle = 0;
}

TEST_F(PlaySceneTest, ComingDrumNotesGoOntoTheStaveAndAreHitThere) {
    startDrumRun(1);
    StaveView* stave = game->getStave();
    ASSERT_NE(stave, nullptr);
    stave->removeAllNotes();
    int falling = static_cast<int>(game->getNoteManager()->getNoteSprites().count());
    int time = player()->playTime + 2000;
    // Accompaniment and beats stay off the stave; the three note roles go on.
    announce(40, time, NoteRoleAccompaniment);
    announce(1, time, NoteRoleMelody, MidiEvent::Beat);
    announce(38, time, NoteRoleMelody);
    announce(42, time + 500, NoteRoleTrackMelody);
    announce(49, time + 900, NoteRoleOtherTrack);
    ASSERT_EQ(stave->getNotes().count(), 3u);
    EXPECT_EQ(stave->getNotes()[0]->getNote(), 38);
    // Beside the stave the notes still fall.
    EXPECT_GT(static_cast<int>(game->getNoteManager()->getNoteSprites().count()), falling);

    // The stave follows the player's clock.
    frames(5);
    EXPECT_NEAR(stave->getClock(), player()->playTime / 1000.0, 0.05);

    // A touch on the stave's next note counts as on the note; one beside it does not.
    StaveNoteSprite* next = stave->getNotes()[0];
    stage::Vec2 onNote = stave->convertToWorldSpace(next->getPosition());
    touchAt(onNote);
    EXPECT_TRUE(game->wasNoteTouched());
    touchAt(stage::Vec2(onNote.x, onNote.y - 4.0f * stave->getLineSpacing()));
    EXPECT_FALSE(game->wasNoteTouched());

    // The sounded melody note is hit on the stave; the accompaniment's is not.
    auto* sounded = new MidiEvent(MidiEvent::NoteOn);
    sounded->note = 38;
    sounded->time = time;
    sounded->role = NoteRoleMelody;
    game->playNoteNotify(sounded);
    EXPECT_TRUE(next->isHit());
    sounded->role = NoteRoleAccompaniment;
    sounded->note = 42;
    sounded->time = time + 500;
    game->playNoteNotify(sounded);
    EXPECT_FALSE(stave->getNotes()[1]->isHit());
    sounded->release();

    // A pad played is written on the stave at once, hit.
    game->pianoKeyDown(36);
    ASSERT_EQ(stave->getNotes().count(), 4u);
    EXPECT_TRUE(stave->getNotes()[3]->isHit());
}

TEST_F(PlaySceneTest, SeeksAndInstrumentChangesClearTheStave) {
    startDrumRun(1);
    StaveView* stave = game->getStave();
    ASSERT_NE(stave, nullptr);
    struct Case {
        int command;
        int param;
    };
    for (const Case& c : {Case{22, 10}, Case{98, 128}, Case{23, 0}, Case{6, 0}}) {
        announce(38, player()->playTime + 2500, NoteRoleMelody);
        ASSERT_FALSE(stave->getNotes().empty()) << c.command;
        game->playCommand(c.command, c.param);
        EXPECT_TRUE(stave->getNotes().empty()) << c.command;
        frames(2);
    }
}

}  // namespace
