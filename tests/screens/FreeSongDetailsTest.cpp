// The help panel: the instruments' levels and scores with their icons (the instrument choice on), the
// albums' (off), "[Unlocked]" by the total score, its size in both orientations, and Close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "AlbumList.h"
#include "MyButton.h"
#include "ScreenTestSupport.h"
#include "screens/FreeSongDetails.h"

namespace {

// Builds the help panel in an otherwise empty scene and reads back its labels and buttons,
// comparing them with lines put together from the same context and album data. What the panel
// shows depends on the shared context's score, instrument choice and app id, so the content tests
// set these before they open it. Closing is checked by which of two command logs receives the
// panel's command.
class FreeSongDetailsTest : public ScreenTest {
protected:
    FreeSongDetails* openPanel(float width = 480, float height = 800) {
        // The size counts only while there is no scene; a later call keeps the window and just
        // swaps the old panel for a new one.
        if (!scene) runScene(width, height);
        scene->removeAllChildren();
        FreeSongDetails* panel = FreeSongDetails::create();
        if (panel) scene->addChild(panel);
        return panel;
    }
    static int count(const std::vector<std::string>& texts, const std::string& text) {
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    // The buttons showing a picture and no text: the instrument icons.
    static int icons(FreeSongDetails* panel) {
        int found = 0;
        for (stage::Node* child : panel->getChildren()) {
            auto* button = dynamic_cast<MyButton*>(child);
            if (button && !button->getTrueTypeLabel() && !button->getFontLabel()) found += 1;
        }
        return found;
    }
};

TEST_F(FreeSongDetailsTest, InstrumentGroupsShowLevelScoreIconsAndWhatIsUnlocked) {
    AppContext* context = AppContext::sharedContext();
    // The panel takes its instrument branch on this flag, and a fresh context is expected to have
    // it on.
    ASSERT_TRUE(context->instrumentChoice);
    // Reaches the first two groups (levels 4 and 6) but not the third (8).
    context->setUserScore(context->getScoreByLevel(6));
    FreeSongDetails* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> texts = labelsOf(panel);
    EXPECT_EQ(count(texts, localised("Free Song Details_title")), 1);
    EXPECT_EQ(count(texts, localised("Free instrument Details_title")), 1);
    int groups = AppContext::getInstrumentGroupCount();
    int iconCount = 0;
    for (int g = 0; g < groups; ++g) {
        int level = AppContext::getInstrumentGroupLevel(0, g);
        char line[160];
        // The format comes from the localised text, so level and score have to be passed in this
        // order; with plain "L%d - %d", level 4 reads "L4 - " and then its score.
        std::snprintf(line, sizeof line, AppContext::LOCALIZE_FORMAT("Level & Score:", "L%d - %d"), level,
                      context->getScoreByLevel(level));
        EXPECT_EQ(count(texts, line), 1) << line;
        iconCount += static_cast<int>(AppContext::getInstrumentGroupByIndex(g).size());
    }
    // The score equals the level 6 threshold exactly, so reaching a threshold is enough to unlock.
    EXPECT_EQ(count(texts, localised("[Unlocked]")), 2);
    EXPECT_EQ(icons(panel), iconCount);
    // No album lines in this branch.
    EXPECT_TRUE(std::none_of(texts.begin(), texts.end(),
                             [](const std::string& t) { return t.rfind("-- ", 0) == 0; }));
}

TEST_F(FreeSongDetailsTest, WithoutTheInstrumentChoiceTheAlbumsShowTheirScores) {
    AppContext* context = AppContext::sharedContext();
    context->instrumentChoice = false;
    context->setUserScore(context->getScoreByLevel(1));
    AlbumList albums;
    ASSERT_TRUE(albums.loadAlbumList());
    // At least two albums are needed, so that one stays locked while the first is unlocked.
    ASSERT_GT(albums.albums.count(), 1u);
    struct Case {
        int appId;
        bool albumLines;
    };
    for (const Case& c : {Case{10, true}, Case{6, false}, Case{7, false}}) {
        SCOPED_TRACE(c.appId);
        context->appId = c.appId;
        FreeSongDetails* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        std::vector<std::string> texts = labelsOf(panel);
        for (unsigned i = 0; i < albums.albums.count(); ++i) {
            // Album i is tied to level i + 1: the first, at index 0, reads "-- title : L1 - " and
            // the score for level 1.
            int number = static_cast<int>(i) + 1;
            std::string line = "-- " + albums.albums.at(i)->title + " : L" + std::to_string(number) + " - " +
                               std::to_string(context->getScoreByLevel(number));
            EXPECT_EQ(count(texts, line), c.albumLines ? 1 : 0) << line;
        }
        // Only the first album's score is reached.
        EXPECT_EQ(count(texts, localised("[Unlocked]")), c.albumLines ? 1 : 0);
        EXPECT_EQ(count(texts, localised("Free instrument Details_title")), 0);
        EXPECT_EQ(icons(panel), 0);
    }
}

TEST_F(FreeSongDetailsTest, TheBoxAndCloseFitPortraitAndLandscape) {
    struct Case {
        float width, height;
        stage::Vec2 close;  // (W / 2 + 0.7 wb / 2, H / 2 - 0.8 hb / 2)
    };
    // Portrait: a square of 0.95 W; landscape: 0.95 H high and 1.15 times that wide.
    const Case cases[] = {{480, 800, {240 + 0.35f * 456, 400 - 0.4f * 456}},
                          {1280, 800, {640 + 0.35f * 874, 400 - 0.4f * 760}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // A new window size needs a fresh start: without a scene openPanel sets up the window
        // again, the reset director gets its view back, and the shared context is dropped so that
        // the next use builds one for the new size.
        scene = nullptr;
        stage::Director::shared()->reset();
        stage::Director::shared()->setOpenGLView(&view);
        AppContext::releaseSharedContext();
        FreeSongDetails* panel = openPanel(c.width, c.height);
        ASSERT_NE(panel, nullptr);
        // A window of 480 x 800 gives a box of 456 and Close at (399.6, 217.6); 1280 x 800 gives
        // 874 x 760 and Close at (945.9, 96). The half unit allows for rounding.
        EXPECT_NEAR(panel->getCloseButton()->getPosition().x, c.close.x, 0.5f);
        EXPECT_NEAR(panel->getCloseButton()->getPosition().y, c.close.y, 0.5f);
    }
}

TEST_F(FreeSongDetailsTest, CloseTellsTheOpenerElseTheCommandTargetAndGoes) {
    for (bool withOpener : {true, false}) {
        SCOPED_TRACE(withOpener);
        FreeSongDetails* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        CommandLog opener, target;
        if (withOpener) panel->opener = &opener;
        AppContext::sharedContext()->commandTarget = &target;
        // Pressing Close removes the panel, so its pointer is not used past this point.
        press(panel->getCloseButton());
        EXPECT_EQ(findNode<FreeSongDetails>(scene), nullptr);
        EXPECT_EQ((withOpener ? opener : target).calls, std::vector<std::string>{"619 0"});
        EXPECT_TRUE((withOpener ? target : opener).calls.empty());
        // `target` ends with this pass of the loop, so the shared pointer is cleared before it
        // dangles.
        AppContext::sharedContext()->commandTarget = nullptr;
    }
    // A negative command only removes the panel.
    FreeSongDetails* panel = openPanel();
    CommandLog target;
    AppContext::sharedContext()->commandTarget = &target;
    panel->exitLayer(-1);
    EXPECT_EQ(findNode<FreeSongDetails>(scene), nullptr);
    EXPECT_TRUE(target.calls.empty());
    AppContext::sharedContext()->commandTarget = nullptr;
}

}  // namespace
