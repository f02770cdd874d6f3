// Screen metrics for the window sizes the game meets.
#include <gtest/gtest.h>

#include "AppUIDefinition.h"
#include "stage/Director.h"
#include "stage/NullGLView.h"

namespace {

// The metrics one window size must give.
struct Metrics {
    int width, height;
    // The smaller side divided by 480, so 1080 x 1920 gives 2.25 and turning the window changes
    // nothing.
    float uiScale;
    bool hd;  // the "-hd" picture set
    const char* spinPicture;
    int spinScale;
    // Sizes are cut to whole numbers after scaling: a font of 30 at 2.25 is 67.5 and becomes 67.
    int buttonFontSize, titleBarHeight, menuButtonWidth, startMenuFontSize;
    // The base size depends on the picture set: 48 with the "-hd" pictures (48 x 2.25 = 108) and
    // 50 without.
    stage::Rect backKeyRect;  // after scaling
    // The scale is multiplied by 0.525 with the "-hd" set and by 1.5 without, so 800 x 1280 gives
    // 0.875 and 800 x 800 gives 2.5.
    float bubbleScale;
};

TEST(AppUIDefinitionTest, MetricsForEachWindowSize) {
    // 800 x 800 and 800 x 1280 share a scale but not a picture set, so the longer side matters for
    // that choice. 1280 x 800 must match its upright twin in every metric listed here.
    const Metrics cases[] = {
        {480, 800, 1.0f, false, "spinex.png", 1, 30, 70, 203, 60, stage::Rect(37.5f, 37.5f, 50, 50), 1.5f},
        {800, 1280, 800 / 480.0f, true, "spinex.png", 2, 50, 116, 339, 100, stage::Rect(60, 60, 80, 80),
         0.875f},
        {1080, 1920, 2.25f, true, "spinex-hd.png", 1, 67, 157, 457, 135, stage::Rect(81, 81, 108, 108),
         1.18125f},
        {800, 800, 800 / 480.0f, false, "spinex.png", 2, 50, 116, 339, 100,
         stage::Rect(62.5f, 62.5f, 250 / 3.0f, 250 / 3.0f), 2.5f},
        {1280, 800, 800 / 480.0f, true, "spinex.png", 2, 50, 116, 339, 100, stage::Rect(60, 60, 80, 80),
         0.875f},
    };
    for (const Metrics& m : cases) {
        SCOPED_TRACE(std::to_string(m.width) + "x" + std::to_string(m.height));
        // A fresh object for each size keeps one case's scaled values out of the next.
        AppUIDefinition ui;
        ui.setScreenSize(m.width, m.height);
        EXPECT_FLOAT_EQ(ui.uiScale, m.uiScale);
        EXPECT_EQ(ui.notePictures[0], m.hd ? "ball_yellow-hd.png" : "ball_yellow.png");
        EXPECT_EQ(ui.blurPictureC, m.hd ? "note_blur_c-hd.png" : "note_blur_c.png");
        // This picture is the "-hd" one at every size, unlike the two above.
        EXPECT_EQ(ui.visualPicture, "bubble-hd.png");
        EXPECT_EQ(ui.spinPicture, m.spinPicture);
        EXPECT_EQ(ui.spinScale, m.spinScale);
        EXPECT_EQ(ui.buttonFontSize, m.buttonFontSize);
        EXPECT_EQ(ui.titleBarHeight, m.titleBarHeight);
        EXPECT_EQ(ui.menuButtonWidth, m.menuButtonWidth);
        EXPECT_EQ(ui.startMenuFontSize, m.startMenuFontSize);
        EXPECT_FLOAT_EQ(ui.backKeyRect.origin.x, m.backKeyRect.origin.x);
        EXPECT_FLOAT_EQ(ui.backKeyRect.origin.y, m.backKeyRect.origin.y);
        EXPECT_FLOAT_EQ(ui.backKeyRect.size.width, m.backKeyRect.size.width);
        EXPECT_FLOAT_EQ(ui.backKeyRect.size.height, m.backKeyRect.size.height);
        EXPECT_EQ(ui.backKeyRectCopy, ui.backKeyRect);
        EXPECT_FLOAT_EQ(ui.bubbleScale, m.bubbleScale);
        EXPECT_FLOAT_EQ(ui.bubbleShrink, m.hd ? 0.9f : 0.95f);
        EXPECT_FLOAT_EQ(ui.fontFactor, 1.5f);
        // These two follow the real width and height and not the smaller side, so they do change
        // when the window is turned.
        EXPECT_EQ(ui.mainMenuWidth, static_cast<int>(m.width * 0.7));
        EXPECT_EQ(ui.keyboardAreaHeight, static_cast<int>(m.height * 0.35));
        EXPECT_EQ(ui.menuItemGapCopy, ui.menuItemGap);
        // A square window counts as landscape.
        EXPECT_EQ(ui.isLandscapeMode(), m.width >= m.height);
    }
}

TEST(AppUIDefinitionTest, InitReadsTheDirectorsWindow) {
    stage::NullGLView view(1080, 1920);
    // The director is shared by all tests, so what earlier ones left is cleared before the view is
    // set.
    stage::Director::shared()->reset();
    stage::Director::shared()->setOpenGLView(&view);
    AppUIDefinition ui;
    ui.init();
    EXPECT_EQ(ui.screenWidth, 1080);
    EXPECT_EQ(ui.screenHeight, 1920);
    EXPECT_EQ(ui.baseSize, 480);
    // The view is local while the director lives on, so the director is reset before the view goes
    // out of scope.
    stage::Director::shared()->reset();
}

TEST(AppUIDefinitionTest, ScaleRectScalesOriginAndSize) {
    stage::Rect rect(1, 2, 3, 4);
    // The rectangle is changed in place, its origin as well as its size: x goes from 1 to 2.5 and
    // the height from 4 to 10.
    scaleRect(rect, 2.5f);
    EXPECT_EQ(rect, stage::Rect(2.5f, 5, 7.5f, 10));
}

}  // namespace
