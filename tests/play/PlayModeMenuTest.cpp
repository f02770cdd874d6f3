// The play-mode menu and the instrument picker: choices, texts, picks, OK, locks and scrolling.
#include <gtest/gtest.h>

#include "AppUIDefinition.h"
#include "MyTableView.h"
#include "play/InstrumentListLayer.h"
#include "play/PlayModeMenu.h"
#include "play/PlayTestFixture.h"
#include "stage/TableViewCell.h"

namespace {

// Exercises the play-mode menu with its instrument picker, then the picker alone. Taps go through
// real touch positions, and results are read from AppContext, the button texts and the commands
// that reach the target. A pick travels from the picker to the menu, which stores it in
// AppContext, and "Play" or "Learn" then writes it to the current song.
constexpr int kDrumKit = 128;
constexpr int kFlute = 131;
constexpr int kTrumpet = 138;  // the last row; locked at a total of 0

class PlayModeMenuTest : public PlayTest {
protected:
    // Set by openMenu() and held by the scene it was added to. A second openMenu() replaces it.
    PlayModeMenu* menu = nullptr;

    // Shows the menu for a song whose instrument is `instrument`.
    void openMenu(int instrument, float width = 480, float height = 800) {
        runScene(width, height);
        // The song must be current before the menu is created, because opening the menu takes over
        // the song's instrument.
        makeCurrentSong("Yankee Doodle")->instrument = instrument;
        menu = PlayModeMenu::create(static_cast<int>(width), static_cast<int>(height));
        menu->setTouchEnabled(true);
        scene->addChild(menu, 200);
        frames(1);
    }

    // Taps the picker's cell of `row`, scrolled into view first.
    void tapRow(InstrumentListLayer* picker, int row) {
        float side = picker->cellSizeForTable(picker->getTableView()).width;
        // Row r starts r cell widths along the strip, so the content moves left by that much: row
        // 1 with cells 110 wide needs -110.
        picker->setListContentOffset({-side * static_cast<float>(row), 0});
        stage::TableViewCell* cell = picker->getTableView()->cellAtIndex(static_cast<unsigned>(row));
        ASSERT_NE(cell, nullptr);
        float h = cell->getContentSize().height;
        // Cells are as wide as they are high, so half the height gives the centre both ways. It is
        // converted because tap() takes window positions.
        tap(cell->convertToWorldSpace({h / 2, h / 2}));
    }
};

TEST_F(PlayModeMenuTest, PlayAndLearnStoreTheChoicesAndSend107) {
    struct Case {
        const char* button;
        int mode;  // autoPlayMode after the tap
    } cases[] = {{"Play", 2}, {"Learn", 4}};
    for (const Case& c : cases) {
        // Reopening sets the instrument back to 24, so the flute stored by the first round cannot
        // satisfy the second.
        openMenu(24);
        AppContext* context = AppContext::sharedContext();
        EXPECT_EQ(context->getInstrument(), 24) << "opening takes the song's instrument";
        menu->playCommand(98, kFlute);  // picked in the picker
        // Drops what was logged so far, including the first round's 107, so the comparison below
        // sees this tap alone.
        commands.calls.clear();
        tapButton(buttonNamed(menu, c.button));
        EXPECT_EQ(commands.calls, std::vector<std::string>{"107 0"}) << c.button;
        EXPECT_EQ(context->autoPlayMode, c.mode) << c.button;
        EXPECT_EQ(context->currentSong->instrument, kFlute) << c.button;
    }
}

TEST_F(PlayModeMenuTest, RowsAtTheirPlacesOnAPortraitPhone) {
    openMenu(0);
    // 240 is the middle of the 480 wide window, and the two rows lie 61 apart.
    EXPECT_EQ(buttonNamed(menu, "Play")->getPosition(), stage::Vec2(240, 293));
    EXPECT_EQ(buttonNamed(menu, "Learn")->getPosition(), stage::Vec2(240, 232));
}

TEST_F(PlayModeMenuTest, PlayStyleTextsFollowTheStyleAndTheDrumKit) {
    openMenu(kDrumKit);
    EXPECT_EQ(textOf(menu->getFreeStyleButton()), "(X) Free Style");
    EXPECT_EQ(textOf(menu->getKeyboardButton()), "(  ) Drum Kit");
    tapButton(menu->getKeyboardButton());
    EXPECT_EQ(AppContext::sharedContext()->keyboardPlayStyle, 1);
    EXPECT_EQ(textOf(menu->getFreeStyleButton()), "(  ) Free Style");
    EXPECT_EQ(textOf(menu->getKeyboardButton()), "(X) Drum Kit");
    // The style stays at 1, so the mark remains and the name alone changes with the instrument.
    menu->playCommand(98, kFlute);
    EXPECT_EQ(textOf(menu->getKeyboardButton()), "(X) Keyboard");
    tapButton(menu->getFreeStyleButton());
    EXPECT_EQ(AppContext::sharedContext()->keyboardPlayStyle, 0);
}

TEST_F(PlayModeMenuTest, PickerPicksOpenRowsAndOkClosesIt) {
    openMenu(0);
    tapButton(menu->getInstrumentButton());
    InstrumentListLayer* picker = menu->getInstrumentList();
    ASSERT_NE(picker, nullptr);
    frames(1);
    EXPECT_EQ(picker->getSelectedIndex(), 0);

    // A locked row reports its id but neither the picker nor the menu takes it.
    tapRow(picker, AppContext::getIndexByInstrument(kTrumpet));
    EXPECT_EQ(menu->getInstrumentList(), picker);
    EXPECT_EQ(picker->getSelectedIndex(), 0);
    EXPECT_EQ(AppContext::sharedContext()->getInstrument(), 0);

    // An open row is taken and closes the picker.
    tapRow(picker, AppContext::getIndexByInstrument(kFlute));
    // The pick has reached AppContext without "OK", and the menu has dropped its picker, so the
    // old picker pointer is not used again.
    EXPECT_EQ(AppContext::sharedContext()->getInstrument(), kFlute);
    EXPECT_EQ(AppContext::sharedContext()->instrumentListIndex, 1);
    EXPECT_EQ(menu->getInstrumentList(), nullptr);
    frames(1);

    // "OK" closes it without a change.
    tapButton(menu->getInstrumentButton());
    ASSERT_NE(menu->getInstrumentList(), nullptr);
    // The new picker starts on the flute's row 1, taken from the current instrument.
    EXPECT_EQ(menu->getInstrumentList()->getSelectedIndex(), 1);
    tapButton(menu->getInstrumentList()->getOkButton());
    EXPECT_EQ(menu->getInstrumentList(), nullptr);
    EXPECT_EQ(AppContext::sharedContext()->getInstrument(), kFlute);
    // Picking and closing are settled between picker and menu; nothing is passed on to the command
    // target.
    EXPECT_TRUE(commands.calls.empty());
}

TEST_F(PlayModeMenuTest, TapOutsideTheMenuResumes) {
    openMenu(0, 800, 480);  // landscape: the menu leaves room at the sides only when smaller
    menu->setContentSize({400, 400});
    PlayModeMenu* small = PlayModeMenu::create(400, 400);
    scene->addChild(small, 201);
    small->setTouchEnabled(true);
    frames(1);
    // (700, 450) and (790, 470) both lie outside the 400 x 400 menus, so this drag resumes. The
    // next one ends inside at (200, 200) and sends nothing. A single "4 0" also shows that the two
    // menus do not both answer.
    drag({700, 450}, {{790, 470}});
    drag({700, 450}, {{200, 200}});
    EXPECT_EQ(commands.calls, std::vector<std::string>{"4 0"});
}

class InstrumentPickerTest : public PlayTest {};

TEST_F(InstrumentPickerTest, SelectionScrollsWithinTheListEnds) {
    runScene();
    float h = 110;
    InstrumentListLayer* picker = InstrumentListLayer::create({432, h}, {24, 345}, false, 0);
    scene->addChild(picker);
    // The offset is half the strip, 216, less row times 110, kept between -1218 and 0. Row 1 gives
    // 106 and becomes 0, row 3 gives -114, and row 14 gives -1324 and stops at 432 - 1650 = -1218.
    struct Case {
        int row;
        float offset;
    } cases[] = {{0, 0}, {1, 0}, {3, static_cast<float>(static_cast<int>(216 - 3 * h))}, {14, 432 - 15 * h}};
    for (const Case& c : cases) {
        picker->setListSelectedIndex(c.row);
        EXPECT_FLOAT_EQ(picker->getListContentOffset().x, c.offset) << c.row;
    }
}

TEST_F(InstrumentPickerTest, LockMarksAndTintFollowTheTotal) {
    runScene();
    // 15 cells of 120 fill exactly 1800, so the last row is in view and its cell exists without
    // scrolling.
    InstrumentListLayer* picker = InstrumentListLayer::create({1800, 120}, {0, 300}, false, 0);
    picker->setListSelectedIndex(0);
    scene->addChild(picker);
    // Cells hold the icon, then the box when selected, then the lock when locked.
    auto pieces = [&](int row) { return picker->getTableView()->cellAtIndex(row)->getChildrenCount(); };
    EXPECT_EQ(pieces(0), 2u);   // piano: selected, never locked
    EXPECT_EQ(pieces(1), 1u);   // flute: always open
    EXPECT_EQ(pieces(14), 2u);  // trumpet: locked at 0
    AppContext::sharedContext()->setUserScore(100000000);
    // The cells are read again after the refresh: with the total raised the trumpet loses its lock
    // and keeps the icon.
    picker->refreshUI();
    EXPECT_EQ(pieces(14), 1u);
}

TEST_F(InstrumentPickerTest, WithoutOkTheStripTakesNoTouchesOfItsOwn) {
    runScene();
    // The strip spans 24 to 456 across and 345 to 455 up, so the tap at (240, 400) hits its centre
    // and must still reach the button underneath.
    InstrumentListLayer* picker = InstrumentListLayer::create({432, 110}, {24, 345}, false, 0);
    picker->setTouchEnabled(true);
    scene->addChild(picker);
    CommandLog under;
    addButtonUnder(under, 7, {240, 400}, -1);
    frames(1);
    tap({240, 400});
    EXPECT_EQ(under.calls, std::vector<std::string>{"7 0"});
}

}  // namespace
