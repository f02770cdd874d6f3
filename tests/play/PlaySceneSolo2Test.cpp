// The free-play scene: start with and without a song, the first key ending playback, instrument
// switches, the keyboard rectangles, computer keys, and the takes saved to the recordings list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AppUIDefinition.h"
#include "MidiEventSet.h"
#include "MyMessageBox.h"
#include "MyTableView.h"
#include "PianoPlayer.h"
#include "PianoPlayerTestSupport.h"
#include "SongList.h"
#include "notes/NoteSpriteManager.h"
#include "notes/PianoKey.h"
#include "notes/PianoKeyboard.h"
#include "notes/SimpleSpriteBase.h"
#include "play/FreePlayTestFixture.h"
#include "play/InstrumentListLayer.h"
#include "play/PlaySceneSolo2.h"
#include "play/RecordSoloLayer.h"
#include "play/TakeReader.h"
#include "stage/EditBox.h"

namespace {

using playertest::FileNote;

constexpr int kDrumKit = 128;

class PlaySceneSolo2Test : public FreePlayTest<PlaySceneSolo2> {
protected:
    // A stored recording of notes 60, 62, 64 made current.
    void makeCurrentRecording(int instrument = 0) {
        miditest::Bytes bytes = playertest::songFile({{300, 60, 200}, {800, 62, 200}, {1300, 64, 200}});
        // The id set below is the name the bytes are packed under, so the current song and the
        // file on disk belong together. The call returns 1 when the file was saved.
        ASSERT_EQ(AppContext::packAndSaveDataToFileEx(bytes.data(), bytes.size(), "take.pls", dir, ".sht"),
                  1);
        SongItem* song = SongItem::create();
        song->setSongId("take.pls");
        song->source = kSourceStored;
        song->instrument = instrument;
        AppContext::sharedContext()->setSongItem(song);
    }

    // The panel's record button, then `notes` keys, then its stop button.
    void recordTake(const std::vector<int>& notes) {
        recordNotes(notes);
        solo->playCommand(51, 0);
    }

    // Types `name` into the save box and presses its button `index`.
    void answerSaveBox(const std::string& name, int index = 0) {
        MyMessageBox* box = shownBox(solo);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->getEditBox(), nullptr);
        box->getEditBox()->setText(name);
        box->playCommand(index == 0 ? MyMessageBox::kFirstButton : MyMessageBox::kSecondButton, 0);
    }
};

TEST_F(PlaySceneSolo2Test, WithoutASongFreePlayOpensThePicker) {
    openScene();
    EXPECT_EQ(player()->playMode, PlayModeFree);
    ASSERT_NE(solo->getInstrumentList(), nullptr);
    solo->playCommand(100, 0);
    EXPECT_EQ(solo->getInstrumentList(), nullptr);
}

TEST_F(PlaySceneSolo2Test, ThePickerIsThePlayModeMenusStripOverTheWindowsMiddle) {
    openScene(800, 480);
    InstrumentListLayer* picker = solo->getInstrumentList();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getOpacity(), 175);
    // 90 % of the width and int(110 s) high (s = 1 at 800 x 480), centred in the window.
    MyTableView* strip = picker->getTableView();
    ASSERT_NE(strip, nullptr);
    // The strip's position is its lower left corner: x = (800 - 720) / 2 = 40, and y = 240 - 55 =
    // 185.
    EXPECT_EQ(strip->getViewSize(), stage::Size(720, 110));
    EXPECT_EQ(strip->getPosition(), stage::Vec2(40, 240 - 55));
    // A pick remembers the strip's row for the next opening.
    picker->setListSelectedIndex(5);
    solo->playCommand(98, AppContext::getInstrumentByIndex(5));
    EXPECT_EQ(AppContext::sharedContext()->instrumentListIndex, 5);
}

TEST_F(PlaySceneSolo2Test, ARecordingPlaysBackPressingItsKeysUntilTheFirstKey) {
    makeCurrentRecording();
    openScene();
    EXPECT_EQ(player()->playMode, PlayModePlayback);
    EXPECT_EQ(solo->getInstrumentList(), nullptr);
    PianoKeyboard* keyboard = solo->getKeyboard();
    ASSERT_NE(keyboard, nullptr);
    bool pressed = false;
    // The melody's first note comes at 300 ms; 120 frames are the limit for seeing it. The
    // player's note offset is added because the keyboard shows the song shifted by it, and the
    // pointer is tested before use.
    for (int i = 0; i < 120 && !pressed; ++i) {
        frames(1);
        PianoKey* key = keyboard->getKeyByNote(60 + player()->noteOffset);
        pressed = key && key->isPressed();
    }
    EXPECT_TRUE(pressed) << "the melody's first note was not pressed";
    solo->pianoKeyDown(65);
    EXPECT_EQ(player()->playMode, PlayModeFree);
}

TEST_F(PlaySceneSolo2Test, OnlyDrumKitSwitchesReloadThePlayback) {
    makeCurrentRecording();
    openScene();
    frames(40);
    struct Case {
        int instrument;  // picked
        bool reloads;    // the song is parsed anew
    };
    // The order matters: 0 to 24 stays among ordinary instruments, 24 to the kit enters it and the
    // kit to 0 leaves it, so both directions of the switch reload. Playback keeps its mode and its
    // place within 20 ms in each case.
    for (const Case& c : {Case{24, false}, Case{kDrumKit, true}, Case{0, true}}) {
        MidiParserEx* parserBefore = player()->getParser();
        int timeBefore = player()->playTime;
        solo->playCommand(98, c.instrument);
        EXPECT_EQ(AppContext::sharedContext()->getInstrument(), c.instrument);
        EXPECT_EQ(player()->playMode, PlayModePlayback);
        EXPECT_NEAR(player()->playTime, timeBefore, 20) << c.instrument;
        // An unchanged parser address shows that the song was kept. After a reload the addresses
        // are not compared, because a new parser could get the memory of the old one.
        if (!c.reloads) {
            EXPECT_EQ(player()->getParser(), parserBefore) << c.instrument;
        }
        frames(5);
    }
}

TEST_F(PlaySceneSolo2Test, KeyboardRectanglesByInstrumentAndOrientation) {
    struct Case {
        int instrument;
        float w, h;
        stage::Rect expected;  // centre and size
    };
    // k = 120 at scale 1.
    const Case cases[] = {
        {0, 800, 480, {400, 120, 800, 240}},         {140, 480, 800, {240, 256, 480, 288}},
        {24, 800, 480, {120 + 310, 216, 620, 360}},  {26, 480, 800, {240, 340, 384, 510}},
        {133, 800, 480, {120 + 340, 216, 680, 336}}, {133, 480, 800, {240, 340, 336, 510}},
        {128, 800, 480, {400, 204, 800, 408}},       {128, 480, 800, {240, 400, 480, 480}},
        {131, 800, 480, {400, 240, 800, 480}},       {137, 480, 800, {240, 400, 480, 480}},
        {56, 800, 480, {400, 60, 800, 120}},         {56, 480, 800, {240, 100, 480, 200}},
    };
    // The function is static, so no scene is needed. A rectangle's origin is its centre: the piano
    // at 800 x 480 is 2k = 240 high with its centre at 120, so it stands on the lower edge.
    // Instrument 24 starts at x = 120 and ends at 120 + 620 = 740. Instrument 131 fills the wide
    // window, and 137 in the tall one is a square of the window's width, 480, in the middle.
    for (const Case& c : cases) {
        stage::Rect got = PlaySceneSolo2::keyboardRectFor(c.instrument, c.w, c.h, 1);
        EXPECT_EQ(got.origin, c.expected.origin) << c.instrument << " " << c.w;
        EXPECT_EQ(got.size, c.expected.size) << c.instrument << " " << c.w;
    }
}

TEST_F(PlaySceneSolo2Test, ComputerKeysPlayTheKeyboardsOctave) {
    openScene();
    solo->playCommand(100, 0);
    PianoKeyboard* keyboard = solo->getKeyboard();
    ASSERT_NE(keyboard, nullptr);
    int octave = 12 * keyboard->getNoteBase();
    struct Case {
        int code;
        int note;  // base note, -1 for an unmapped key
    };
    // Letters are taken in upper and lower case. The digits follow the steps of the scale, so 1,
    // 3, 5 and 7 are C, E, G and B: 72, 76, 79 and 83. The letters run upwards from a = 72, with
    // the upper row for the black keys. Keys 8 and z have no note, and keyEvent answers false for
    // them.
    for (const Case& c :
         {Case{'1', 72}, Case{'a', 72}, Case{'W', 73}, Case{'s', 74}, Case{'e', 75}, Case{'3', 76},
          Case{'F', 77}, Case{'t', 78}, Case{'5', 79}, Case{'Y', 80}, Case{'h', 81}, Case{'U', 82},
          Case{'7', 83}, Case{'j', 83}, Case{'z', -1}, Case{'8', -1}}) {
        EXPECT_EQ(solo->keyEvent(0, c.code), c.note >= 0) << char(c.code);
        if (c.note < 0) continue;
        PianoKey* key = keyboard->getKeyByNote(c.note + octave);
        ASSERT_NE(key, nullptr) << char(c.code);
        EXPECT_TRUE(key->isPressed()) << char(c.code);
        // The release comes before the next press because 1 and a share note 72, and 7 and j share
        // 83: a key left down would pass the pressed check by itself.
        EXPECT_TRUE(solo->keyEvent(1, c.code));
    }
    AppContext::sharedContext()->setInstrument(kDrumKit);
    EXPECT_TRUE(solo->keyEvent(0, 'a'));
}

TEST_F(PlaySceneSolo2Test, CommandFifteenSwitchesTheDrumKitAndItsSequencer) {
    AppContext::sharedContext()->setInstrument(kDrumKit);
    openScene();
    PianoKeyboard* keyboard = solo->getKeyboard();
    ASSERT_NE(keyboard, nullptr);
    // Each command flips between the kit's two layouts, so the third lands on 1 again.
    for (int expected : {1, 0, 1}) {
        solo->playCommand(15, 0);
        EXPECT_EQ(keyboard->getLayoutIndex(), expected);
    }
    solo->playCommand(98, 0);
    // The keyboard is fetched anew after the pick, as a change of instrument may bring another
    // one. For the piano the command has no effect.
    int piano = solo->getKeyboard()->getLayoutIndex();
    solo->playCommand(15, 0);
    EXPECT_EQ(solo->getKeyboard()->getLayoutIndex(), piano);
}

TEST_F(PlaySceneSolo2Test, FluteStylesHoldEachKeyLongerThanTheOthers) {
    struct Case {
        int instrument;
        int duration;  // ms a key sounds
    };
    // The two flute styles, 131 and 137, hold a key 20 times as long: 7200 ms against 360.
    for (const Case& c : {Case{0, 360}, Case{24, 360}, Case{131, 7200}, Case{137, 7200}}) {
        AppContext::sharedContext()->setInstrument(c.instrument);
        openScene();
        solo->playCommand(100, 0);
        solo->playCommand(48, 0);
        frames(3);
        solo->pianoKeyDown(72);
        MidiEventSet* note = player()->getParser()->getEventMan().getMelodyList()->getHead();
        ASSERT_NE(note, nullptr) << c.instrument;
        EXPECT_EQ(note->on->duration, c.duration) << c.instrument;
    }
}

TEST_F(PlaySceneSolo2Test, BeatsPumpTheSpinSpriteBurstOrSendItFlying) {
    openScene();
    NoteSpriteManager* notes = solo->getNoteManager();
    auto bursts = [&] {
        int count = 0;
        for (SimpleSpriteBase* effect : notes->getEffectSprites()) count += effect->getType() == 3;
        return count;
    };
    struct Case {
        int a, b;
        bool newSpin;  // the last note of a phrase sends the spin sprite off
        bool burst;    // a burst behind the notes
    };
    // The first number of a beat event set to 1 replaces the spin sprite, the second set to 1 adds
    // a burst, and 0, 0 does neither.
    for (const Case& c : {Case{0, 0, false, false}, Case{0, 1, false, true}, Case{1, 0, true, false}}) {
        SpinSpriteEx* spin = notes->getSpinSprite();
        int before = bursts();
        solo->playEvent(PlayerEventBeat, c.a, c.b);
        EXPECT_EQ(notes->getSpinSprite() != spin, c.newSpin) << c.a << c.b;
        EXPECT_EQ(bursts() > before, c.burst) << c.a << c.b;
    }
}

TEST_F(PlaySceneSolo2Test, AStopWithoutNotesOffersNoSaveBox) {
    openScene();
    solo->playCommand(100, 0);
    // A stop of an empty take returns the panel to idle and leaves it open for another try; a
    // saved take closes it.
    recordTake({});
    EXPECT_EQ(shownBox(solo), nullptr);
    ASSERT_NE(solo->getRecordPanel(), nullptr);
    EXPECT_EQ(solo->getRecordPanel()->getRecordingMode(), kRecordIdle);
    EXPECT_EQ(player()->playMode, PlayModeFree);
}

TEST_F(PlaySceneSolo2Test, ASavedTakeIsAFileAtTheFrontOfTheList) {
    openScene();
    solo->playCommand(100, 0);
    recordTake({60, 64, 67});
    answerSaveBox("Take one");
    MyMessageBox* box = shownBox(solo);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMessageLabel()->getString(),
              AppContext::LOCALIZE_STRING("Save Successfully", "Save Successfully"));
    EXPECT_EQ(solo->getRecordPanel(), nullptr);
    std::vector<SongItem*> list = storedRecordings();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->title, "Take one");
    EXPECT_EQ(list[0]->source, kSourceStored);
    EXPECT_EQ(list[0]->melodyCode, 0);
    EXPECT_EQ(takeNotes(list[0]->getLocalPath()), 3);
}

TEST_F(PlaySceneSolo2Test, TakesSavedInOneSecondKeepTheirOwnFilesAndNames) {
    openScene();
    solo->playCommand(100, 0);
    // The last typed name stands for an empty box; a 30-character CJK name is kept whole.
    std::string wide;
    // The character takes 3 bytes in UTF-8, so the name is 90 bytes long; a limit counted in bytes
    // could cut it.
    for (int i = 0; i < 30; ++i) wide += "录";
    const std::string names[] = {wide, "", "Drums"};
    for (const std::string& name : names) {
        // The address tells the third round apart; this works because `name` is a reference into
        // the array and not a copy.
        if (&name == &names[2]) solo->playCommand(98, kDrumKit);
        recordTake({36, 38});
        answerSaveBox(name);
        ASSERT_NE(shownBox(solo), nullptr);
        shownBox(solo)->playCommand(MyMessageBox::kFirstButton, 0);
    }
    // The newest take comes first, so the list reverses the order of saving: Drums, the empty
    // answer that took over the wide name, then the wide name itself. A kit take has melody code
    // 9. Two takes share a title but not an id or a file.
    std::vector<SongItem*> list = storedRecordings();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->title, "Drums");
    EXPECT_EQ(list[0]->melodyCode, 9);
    EXPECT_EQ(list[1]->title, wide);
    EXPECT_EQ(list[2]->title, wide);
    EXPECT_EQ(takeFiles().size(), 3u);
    EXPECT_NE(list[0]->getSongId(), list[1]->getSongId());
    EXPECT_NE(list[1]->getSongId(), list[2]->getSongId());
}

TEST_F(PlaySceneSolo2Test, AListThatCannotBeSavedLeavesNoFile) {
    // A directory under the list file's name can't be opened for writing, so saving the list
    // fails. The take's file must then be gone as well, and the panel stays open.
    std::filesystem::create_directory(AppContext::getRecordSongFileList());
    openScene();
    solo->playCommand(100, 0);
    recordTake({60});
    answerSaveBox("lost");
    MyMessageBox* box = shownBox(solo);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMessageLabel()->getString(), AppContext::LOCALIZE_STRING("Save Failed", "Save Failed"));
    EXPECT_NE(solo->getRecordPanel(), nullptr);
    EXPECT_TRUE(takeFiles().empty());
}

TEST_F(PlaySceneSolo2Test, LeavingWhileRecordingOffersTheTakeFirst) {
    for (int command : {5, 90}) {
        openScene();
        solo->playCommand(100, 0);
        solo->playCommand(48, 0);
        solo->pianoKeyDown(60);
        frames(3);
        stage::Scene* before = stage::Director::shared()->getRunningScene();
        solo->playCommand(command, 0);
        ASSERT_NE(shownBox(solo), nullptr) << command;
        // Two frames without a change of scene show that leaving waits for the answer in the box.
        // Once the box is answered it goes on, and 40 frames cover the transition.
        frames(2);
        EXPECT_EQ(stage::Director::shared()->getRunningScene(), before) << command;
        answerSaveBox("kept");
        frames(40);
        EXPECT_NE(stage::Director::shared()->getRunningScene(), before) << command;
    }
    std::vector<SongItem*> list = storedRecordings();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(takeFiles().size(), 2u);
}

TEST_F(PlaySceneSolo2Test, ThePanelShowsOneControlByMode) {
    runScene();
    RecordSoloLayer* panel = RecordSoloLayer::create();
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel);
    struct Case {
        int mode;
        int button;   // the one in place, -1 none
        int command;  // what it sends
    };
    // Each known mode places one button, and mode 7, which has no button, places none; the 0 in
    // its row is then not compared.
    for (const Case& c :
         {Case{kRecordIdle, 2, 45}, Case{kRecording, 0, 51}, Case{kReplaying, 0, 50}, Case{7, -1, 0}}) {
        panel->setRecordingMode(c.mode);
        for (int i = 0; i < 4; ++i) {
            MyButton* button = panel->getButton(i);
            bool inPlace = button->getPosition() == button->getHomePosition() && button->getPosition().x >= 0;
            EXPECT_EQ(inPlace, i == c.button) << c.mode << " " << i;
            if (i == c.button) {
                EXPECT_EQ(button->command, c.command) << c.mode;
            }
        }
    }
}

TEST_F(PlaySceneSolo2Test, TheClockBlinksRedOnlyWhileRecording) {
    openScene();
    solo->playCommand(100, 0);
    solo->playCommand(48, 0);
    RecordSoloLayer* panel = solo->getRecordPanel();
    ASSERT_NE(panel, nullptr);
    struct Case {
        int mode;
        int ms;
        const char* text;
        bool red;
    };
    // Whole seconds come from cutting: 61400 and 61600 ms both read 01:01. The remainder drives
    // the blink, 400 being plain and 600 red. The last row has a remainder of 700 in playback and
    // must lose the red left by the row before.
    for (const Case& c :
         {Case{PlayModeRecording, 61400, "01:01", false}, Case{PlayModeRecording, 61600, "01:01", true},
          Case{PlayModePlayback, 1700, "00:01", false}}) {
        player()->playMode = c.mode;
        solo->playEvent(PlayerEventPlayTime, c.ms, 0);
        EXPECT_EQ(panel->getClockLabel()->getString(), c.text);
        stage::Color3B colour = panel->getClockLabel()->getColor();
        EXPECT_EQ(colour.g == 0, c.red) << c.ms;
    }
}

}  // namespace
