// Buttons: taps through the touch dispatcher, inert buttons, the receiver fixed at creation, the
// pressed state, text-only bars, labels and their fonts, the hit rectangle and the slide-in.
#include <fstream>

#include "MyButton.h"
#include "MySpriteEx.h"
#include "WidgetTestFixture.h"
#include "stage/BMFontConfiguration.h"
#include "stage/LabelBMFont.h"
#include "stage/LabelTTF.h"

namespace {

// Exercises buttons from both ends: touches go in through the dispatcher, and commands come out in
// a log that was the target when the button was made. Most tests share one button of 200 x 60
// centred on a 480 x 800 view, so it covers x 140 to 340 and y 370 to 430, and the touch points
// are chosen around those edges. Pressed looks are examined between the begin and the end of a
// touch. The bitmap font test writes its own font files, since its label sizes depend on the size
// stated in them.
constexpr stage::Color3B kText{10, 20, 30};
constexpr stage::Vec2 kCentre{240, 400};

class MyButtonTest : public WidgetTest {
protected:
    // A fixture member outlives the test body, which matters because buttons keep this target
    // after they are made.
    CommandLog log;  // the command target while the buttons are made

    void SetUp() override {
        WidgetTest::SetUp();
        runScene();
        // This has to be in place before the first addButton, as a button does not look for its
        // target again later.
        AppContext::sharedContext()->commandTarget = &log;
    }

    // A 200 x 60 TrueType button with the block picture at the centre, sending (command, 7).
    MyButton* addButton(int command, const char* highlight = nullptr) {
        MyButton* button = MyButton::create();
        // Set before setButton, which builds the label: with the flag set it is a TrueType label,
        // without it a bitmap font label.
        button->useTrueType = true;
        // The rectangle is a named local because setButton can write an adjusted height back into
        // it.
        stage::Rect rect(0, 0, 200, 60);
        button->setButton("Play", 20, rect, "eq_block128.png", highlight, kText, false, false);
        button->command = command;
        button->param = 7;
        button->setPosition(kCentre);
        scene->addChild(button);
        return button;
    }
};

TEST_F(MyButtonTest, FiresOnlyWhenTheTouchBeginsAndEndsInside) {
    struct Case {
        const char* name;
        stage::Vec2 from;
        std::vector<stage::Vec2> path;
        size_t commands;
    };
    // The corner (340, 430) lies exactly on the edge and counts as inside. Only the first and the
    // last point decide: the path that leaves for x = 400 and ends at (250, 410) still fires.
    const Case cases[] = {
        {"tap at the centre", kCentre, {}, 1},
        {"tap on the corner", {340, 430}, {}, 1},
        {"ends outside", kCentre, {{400, 400}}, 0},
        {"begins outside", {100, 400}, {kCentre}, 0},
        {"wanders out and back", kCentre, {{400, 400}, {250, 410}}, 1},
    };
    addButton(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.calls.clear();
        drag(c.from, c.path);
        // Builds as many copies of "5 7" as commands are expected, so a count of 0 gives an empty
        // list.
        EXPECT_EQ(log.calls, std::vector<std::string>(c.commands, "5 7"));
    }
}

TEST_F(MyButtonTest, InertButtonLetsTheTouchThroughAndNeverLightsUp) {
    addButton(9);  // underneath: registered first
    // Same place and size, but registered later, so this one is offered the touch first.
    MyButton* inert = addButton(-1);
    // The touch is left open here, so the checks that follow see the state in which an active
    // button would be tinted.
    touches()->touchesBegan(1, kCentre.x, kCentre.y);
    EXPECT_EQ(inert->getTrueTypeLabel()->getColor(), kText);
    EXPECT_EQ(inert->getBackground()->getColor(), (stage::Color3B{255, 255, 255}));
    touches()->touchesEnded(1, kCentre.x, kCentre.y);
    // The command comes from the button underneath, which shows that the inert one did not claim
    // the touch.
    EXPECT_EQ(log.calls, std::vector<std::string>{"9 7"});

    // Once active it swallows the touch.
    inert->command = 3;
    log.calls.clear();
    tap(kCentre);
    EXPECT_EQ(log.calls, std::vector<std::string>{"3 7"});
}

TEST_F(MyButtonTest, ReportsToTheTargetCurrentWhenItWasMade) {
    addButton(5);
    CommandLog later;
    AppContext::sharedContext()->commandTarget = &later;
    tap(kCentre);
    EXPECT_EQ(log.calls, std::vector<std::string>{"5 7"});
    EXPECT_TRUE(later.calls.empty());

    // Made without any target: a tap does nothing.
    AppContext::sharedContext()->commandTarget = nullptr;
    // The first button still reports to the log, so it must go before the next tap or it would add
    // a second entry.
    scene->removeAllChildren();
    addButton(6);
    tap(kCentre);
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_TRUE(later.calls.empty());
}

TEST_F(MyButtonTest, PressedStateTintsOrShowsTheHighlightPicture) {
    MyButton* tinted = addButton(5);
    touches()->touchesBegan(1, kCentre.x, kCentre.y);
    EXPECT_EQ(tinted->getTrueTypeLabel()->getColor(), (stage::Color3B{255, 128, 39}));
    EXPECT_EQ(tinted->getBackground()->getColor(), (stage::Color3B{255, 128, 128}));
    // Cancelling restores the normal look as an ending touch does, but sends no command.
    touches()->touchesCancelled(1, kCentre.x, kCentre.y);
    EXPECT_EQ(tinted->getTrueTypeLabel()->getColor(), kText);
    EXPECT_EQ(tinted->getBackground()->getColor(), (stage::Color3B{255, 255, 255}));
    EXPECT_TRUE(log.calls.empty());

    scene->removeAllChildren();
    MyButton* pictured = addButton(5, "frame_256.png");
    // Kept so that the release can be checked to bring back the very same texture.
    stage::Texture2D* normal = pictured->getBackground()->getTexture();
    touches()->touchesBegan(1, kCentre.x, kCentre.y);
    EXPECT_EQ(pictured->getBackground()->getTexture(),
              stage::TextureCache::shared()->addImage("frame_256.png"));
    // With a highlight picture the background is exchanged and not tinted as well.
    EXPECT_EQ(pictured->getBackground()->getColor(), (stage::Color3B{255, 255, 255}));
    // The scale is worked out again for the picture shown: 200 / 256 = 0.78 while pressed. After
    // the release the 128 high picture needs 60 / 128 = 0.47 again.
    EXPECT_FLOAT_EQ(pictured->getBackground()->getScaleX(), 200.0f / 256);
    touches()->touchesEnded(1, kCentre.x, kCentre.y);
    EXPECT_EQ(pictured->getBackground()->getTexture(), normal);
    EXPECT_FLOAT_EQ(pictured->getBackground()->getScaleY(), 60.0f / 128);
}

TEST_F(MyButtonTest, PictureButtonScalesItsBackgroundToTheButton) {
    MyButton* button = addButton(5);
    MySpriteEx* background = button->getBackground();
    EXPECT_TRUE(background->isVisible());
    // Each axis is scaled by itself, here by 1.5625 across and 0.46875 up, so the picture is
    // stretched to the button and does not keep its proportions.
    EXPECT_FLOAT_EQ(background->getScaleX(), 200.0f / 128);
    EXPECT_FLOAT_EQ(background->getScaleY(), 60.0f / 128);
    EXPECT_EQ(background->getAnchorPoint(), (stage::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(button->getButtonRect().size.height, 60);  // a picture keeps the caller's height
}

TEST_F(MyButtonTest, TextOnlyButtonShowsATextOrAThinBarUnderIt) {
    MyButton* hidden = MyButton::create();
    hidden->useTrueType = true;
    stage::Rect rect(0, 0, 200, 60);
    hidden->setButton("Play", 20, rect, nullptr, nullptr, kText, false, false);
    EXPECT_FLOAT_EQ(rect.size.height, 50);  // 2.5 x the font size, also in the caller's rectangle
    // Without a picture and without the bar there is nothing to draw behind the text, yet the
    // background object exists and may be asked for.
    EXPECT_FALSE(hidden->getBackground()->isVisible());

    struct Case {
        const char* text;
        float barY;  // -font size x lines x 0.6
    };
    // For two lines the bar is at -20 * 2 * 0.6 = -24. An empty text counts as one line, so its
    // bar is where a single line would have it.
    const Case cases[] = {{"Play", -12}, {"Two\nlines", -24}, {"", -12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MyButton* bar = MyButton::create();
        bar->useTrueType = true;
        stage::Rect barRect(0, 0, 200, 60);
        bar->setButton(c.text, 20, barRect, nullptr, nullptr, kText, true, false);
        MySpriteEx* background = bar->getBackground();
        EXPECT_TRUE(background->isVisible());
        EXPECT_EQ(background->getTexture(), stage::TextureCache::shared()->addImage("lighting_h.png"));
        EXPECT_EQ(background->getOpacity(), 120);
        EXPECT_EQ(background->getPosition(), (stage::Vec2{0, c.barY}));
        EXPECT_FLOAT_EQ(background->getScaleX(), 200.0f / 128);
        EXPECT_FLOAT_EQ(background->getScaleY(), 3.0f / 16);  // 3 points high at UI scale 1
    }

    MyButton* retexted = MyButton::create();
    retexted->useTrueType = true;
    stage::Rect again(0, 0, 200, 60);
    retexted->setButton("Play", 20, again, nullptr, nullptr, kText, true, false);
    // Changing the text later has to move the bar too: three lines put it at -20 * 3 * 0.6 = -36.
    retexted->setText("a\nb\nc");
    EXPECT_EQ(retexted->getTrueTypeLabel()->getString(), "a\nb\nc");
    EXPECT_EQ(retexted->getBackground()->getPosition(), (stage::Vec2{0, -36}));
}

TEST_F(MyButtonTest, LinesOfStringCountLineFeeds) {
    // The count is the number of line feeds plus one, so a trailing feed opens a further line;
    // only null gives 0.
    EXPECT_EQ(AppContext::getLinesOfString(nullptr), 0);
    EXPECT_EQ(AppContext::getLinesOfString(""), 1);
    EXPECT_EQ(AppContext::getLinesOfString("a\nb"), 2);
    EXPECT_EQ(AppContext::getLinesOfString("a\n\n"), 3);
}

TEST_F(MyButtonTest, BitmapFontFollowsTheLanguageAndPlacesTextBelow) {
    // Font definitions are cached across tests, so the cache is emptied before these files are
    // written and again at the end, when their directory is about to be deleted.
    stage::BMFontConfiguration::purgeCache();
    writePicture("page.png", 32, 32);
    for (const char* font : {"font_title_en.fnt", "font_bold_title.fnt", "custom.fnt"}) {
        std::ofstream(dir + font) << "info face=\"T\" size=38\n"
                                     "common lineHeight=38 base=30 scaleW=32 scaleH=32 pages=1\n"
                                     "page id=0 file=\"page.png\"\n"
                                     "chars count=1\n"
                                     "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=10 "
                                     "page=0\n";
    }
    struct Case {
        int language;
        const char* fontFile;  // setButtonFont, or null
        float scale;           // of the label
        float labelY;          // -size x 0.3 - height x 0.5 with the text below
    };
    // The fonts state size 38, hence the divisor. English text of size 20 is drawn at 18, which
    // puts the label at -5.4 - 40 = -45.4 instead of -46. A font chosen by setButtonFont escapes
    // that reduction even in English, as the last case shows.
    const Case cases[] = {
        {0, nullptr, 18.0f / 38, -18 * 0.3f - 40},  // English: 0.9 of the font size
        {1, nullptr, 20.0f / 38, -20 * 0.3f - 40},
        {2, nullptr, 20.0f / 38, -20 * 0.3f - 40},
        {0, "custom.fnt", 20.0f / 38, -20 * 0.3f - 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language must be set before setButton, which picks the font and the scale.
        AppContext::sharedContext()->language = c.language;
        MyButton* button = MyButton::create();
        button->setButtonFont(c.fontFile);
        stage::Rect rect(0, 0, 100, 80);
        button->setButton("A", 20, rect, "eq_block128.png", nullptr, kText, false, true);
        stage::LabelBMFont* label = button->getFontLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(button->getTrueTypeLabel(), nullptr);
        EXPECT_FLOAT_EQ(label->getScale(), c.scale);
        // The label is given twice the width of the 100 wide rectangle.
        EXPECT_FLOAT_EQ(label->getWidth(), 200);
        EXPECT_EQ(label->getColor(), kText);
        EXPECT_FLOAT_EQ(label->getPosition().y, c.labelY);
    }
    stage::BMFontConfiguration::purgeCache();
}

TEST_F(MyButtonTest, HitRectangleFollowsAnchorAndScale) {
    MyButton* button = addButton(5);
    button->setAnchorPoint({0, 0});
    // The anchor is handed on to background and label, so what is drawn stays in line with the
    // area that can be hit.
    EXPECT_EQ(button->getBackground()->getAnchorPoint(), (stage::Vec2{0, 0}));
    EXPECT_EQ(button->getTrueTypeLabel()->getAnchorPoint(), (stage::Vec2{0, 0}));
    stage::Rect rect = button->getRect();
    EXPECT_EQ(rect.origin, kCentre);
    EXPECT_EQ(rect.size, (stage::Size{200, 60}));
    // Anchored at its lower left corner, the button covers x 240 to 440 and y 400 to 460. The
    // first tap, at x = 235, would have hit the centred button, and the second, at (435, 455),
    // would have missed it.
    tap({kCentre.x - 5, kCentre.y + 5});  // left of the anchor now: outside
    tap({kCentre.x + 195, kCentre.y + 55});
    EXPECT_EQ(log.calls, std::vector<std::string>{"5 7"});

    button->setAnchorPoint({0.5f, 0.5f});
    button->setScaleX(1.5f);
    rect = button->getRect();
    EXPECT_EQ(rect.size, (stage::Size{300, 60}));
    // About the centre, 300 wide reaches 150 to the left: 240 - 150 = 90, and 400 - 30 = 370.
    EXPECT_EQ(rect.origin, (stage::Vec2{90, 370}));
}

TEST_F(MyButtonTest, ShowButtonAndMoveInReturnHome) {
    MyButton* button = addButton(5);
    button->showButton(false);
    // Hiding shifts the button by one whole view in both directions and leaves the home position
    // as it was, which is what showing it again goes back to.
    EXPECT_EQ(button->getPosition(), (stage::Vec2{240 - 480, 400 - 800}));
    EXPECT_EQ(button->getHomePosition(), kCentre);
    button->showButton(true);
    EXPECT_EQ(button->getPosition(), kCentre);

    // The second round starts from where the first one ended, so it also shows that the slide left
    // the home position alone.
    for (int side : {1, -1}) {
        SCOPED_TRACE(side);
        button->moveInAnimation(side);
        // The sign picks the side: 480 + 200 = 680 is one button width past the right edge, and
        // -200 is the same past the left one.
        EXPECT_EQ(button->getPosition(), (stage::Vec2{side > 0 ? 480.0f + 200 : -200.0f, 400}));
        EXPECT_EQ(button->getBackground()->getOpacity(), 0);
        frames(45);  // 0.75 s: past the move and the fade
        EXPECT_EQ(button->getPosition(), kCentre);
        EXPECT_EQ(button->getBackground()->getOpacity(), 255);
        EXPECT_EQ(button->getTrueTypeLabel()->getOpacity(), 255);
    }
}

TEST_F(MyButtonTest, PreButtonImageIsMadeOnce) {
    MyButton* button = addButton(5);
    button->setPreButtonImage("back128.png");
    MySpriteEx* icon = button->getIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTargetWidth(), 36);  // 0.6 x 60
    EXPECT_FLOAT_EQ(icon->getScaleX(), 36.0f / 128);
    // The icon's centre is half the button's height, 30, in from the left edge at -100, so at x =
    // -70.
    EXPECT_EQ(icon->getPosition(), (stage::Vec2{30 - 100, 0}));
    button->setPreButtonImage("frame_256.png");
    // A second call keeps the icon object that the first one made.
    EXPECT_EQ(button->getIcon(), icon);
}

}  // namespace
