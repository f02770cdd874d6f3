// The earlier free-play scene: the landscape keyboard in portrait, the top row with and without the
// drum kit, takes stopped unsaved (51) or saved at once (50), and take names cut between characters.
#include <gtest/gtest.h>

#include "MyMessageBox.h"
#include "firstgen/PlaySceneSolo.h"
#include "notes/PianoKeyboard.h"
#include "play/FreePlayTestFixture.h"
#include "play/InstrumentListLayer.h"
#include "play/RecordSoloLayer.h"
#include "play/TakeReader.h"
#include "stage/EditBox.h"
#include "stage/Utf8.h"

namespace {

constexpr int kDrumKit = 128;

class PlaySceneSoloTest : public FreePlayTest<PlaySceneSolo> {
protected:
    // Opens the scene with `instrument` in a portrait window of 480 x 800.
    void openWith(int instrument) {
        AppContext::sharedContext()->setInstrument(instrument);
        openScene(480, 800);
    }
};

TEST_F(PlaySceneSoloTest, PortraitWindowsStillGetTheLandscapeKeyboard) {
    struct Case {
        int instrument;
        stage::Rect expected;  // centre and size in 480 x 800, k = 120
    };
    const Case cases[] = {
        {0, {240, 200, 480, 400}},         {140, {240, 200, 480, 400}}, {24, {120 + 150, 360, 300, 600}},
        {133, {120 + 180, 360, 360, 560}}, {128, {240, 340, 480, 680}}, {137, {240, 400, 480, 800}},
        {56, {240, 100, 480, 200}},
    };
    for (const Case& c : cases) {
        openWith(c.instrument);
        ASSERT_NE(solo->getKeyboard(), nullptr) << c.instrument;
        EXPECT_EQ(solo->getKeyboardRect().origin, c.expected.origin) << c.instrument;
        EXPECT_EQ(solo->getKeyboardRect().size, c.expected.size) << c.instrument;
    }
}

TEST_F(PlaySceneSoloTest, TheDrumKitAddsItsSwitchToTheTopRow) {
    struct Case {
        int instrument;
        float drumX;  // the drum switch's x, 0 for none
        float recordX, recordingsX;
    };
    // The back button is 50 wide at (37.5, 37.5) in 480 x 800: x0 = int(480 - 37.5 + 75) = 517.
    for (const Case& c : {Case{kDrumKit, 442, 367, 292}, Case{0, 0, 442, 367}, Case{24, 0, 442, 367}}) {
        openWith(c.instrument);
        float top = 800 - AppContext::sharedContext()->sharedAppUIDef()->backKeyRect.origin.y;
        EXPECT_EQ(solo->getHomeButton()->getPosition().y, top);
        EXPECT_EQ(solo->getRecordButton()->getPosition(), stage::Vec2(c.recordX, top)) << c.instrument;
        EXPECT_EQ(solo->getRecordingsButton()->getPosition(), stage::Vec2(c.recordingsX, top))
            << c.instrument;
        EXPECT_EQ(solo->getRecordButton()->command, 48);
        EXPECT_EQ(solo->getRecordingsButton()->command, 90);
        MyButton* drum = solo->getDrumButton();
        ASSERT_EQ(drum != nullptr, c.drumX > 0) << c.instrument;
        if (!drum) continue;
        EXPECT_EQ(drum->getPosition(), stage::Vec2(c.drumX, top));
        // Its tap switches the pads to the step sequencer and back.
        for (int layout : {1, 0}) {
            tapButton(drum);
            EXPECT_EQ(solo->getKeyboard()->getLayoutIndex(), layout);
        }
    }
    // There is no picker to open.
    solo->playCommand(99, 0);
    for (stage::Node* child : solo->getChildren())
        EXPECT_EQ(dynamic_cast<InstrumentListLayer*>(child), nullptr);
}

TEST_F(PlaySceneSoloTest, StoppingLeavesTheTakeUnsavedAndFiftySavesAtOnce) {
    openWith(0);
    // 51, the panel's stop while recording: idle, no box, nothing written.
    recordNotes({60, 62});
    solo->playCommand(51, 0);
    EXPECT_EQ(shownBox(solo), nullptr);
    ASSERT_NE(solo->getRecordPanel(), nullptr);
    EXPECT_EQ(solo->getRecordPanel()->getRecordingMode(), kRecordIdle);
    EXPECT_EQ(player()->playMode, PlayModeFree);
    EXPECT_TRUE(takeFiles().empty());

    // 50 saves the take under the name set last, without asking.
    solo->playCommand(48, 0);
    recordNotes({60, 64, 67});
    solo->playCommandEx(52, "Piano take");
    solo->playCommand(50, 0);
    MyMessageBox* box = shownBox(solo);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getEditBox(), nullptr);
    EXPECT_EQ(box->getMessageLabel()->getString(),
              AppContext::LOCALIZE_STRING("Save Successfully", "Save Successfully"));
    std::vector<SongItem*> list = storedRecordings();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->title, "Piano take");
    EXPECT_EQ(list[0]->melodyCode, 0);
    EXPECT_EQ(takeNotes(list[0]->getLocalPath()), 3);
    EXPECT_EQ(takeFiles().size(), 1u);
}

TEST_F(PlaySceneSoloTest, TheSaveBoxCancelsInCapitals) {
    openWith(0);
    solo->playCommand(46, 0);
    MyMessageBox* box = shownBox(solo);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->getEditBox(), nullptr);
    EXPECT_EQ(textOf(box->getSecondButton()), AppContext::LOCALIZE_STRING("CANCEL", "CANCEL"));
}

TEST_F(PlaySceneSoloTest, TakeNamesAreCutBetweenCharacters) {
    std::string emoji, longer;
    for (int i = 0; i < 30; ++i) emoji += "\xF0\x9F\x8E\xB5";  // four bytes each: 120 in all
    for (int i = 0; i < 31; ++i) longer += "é";
    struct Case {
        const char* text;
        std::string kept;
    };
    const Case cases[] = {
        {emoji.c_str(), emoji},
        {longer.c_str(), stage::Utf8::prefix(longer, 30)},
        {"Take", "Take"},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        std::string name = PlaySceneSoloBase::saveNameFrom(c.text);
        EXPECT_EQ(name, c.kept);
        EXPECT_EQ(stage::Utf8::decode(name).find(stage::Utf8::kReplacement), std::u32string::npos);
    }
    EXPECT_EQ(stage::Utf8::length(PlaySceneSoloBase::saveNameFrom(longer.c_str())), 30u);

    // A name typed into the box reaches the list whole, all 120 bytes of it.
    openWith(0);
    recordNotes({60, 64});
    solo->playCommand(46, 0);
    MyMessageBox* box = shownBox(solo);
    ASSERT_NE(box, nullptr);
    box->getEditBox()->setText(emoji);
    box->playCommand(MyMessageBox::kFirstButton, 0);
    EXPECT_EQ(solo->getSaveName(), emoji);
    std::vector<SongItem*> list = storedRecordings();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->title, emoji);
}

}  // namespace
