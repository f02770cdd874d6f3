// The other-apps panel: five rows fitted into the window in both orientations, store identifiers by
// platform, touches kept from the screen below, and closing by button or back key on the start menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "MyTableView.h"
#include "ScreenTestSupport.h"
#include "screens/AppListView.h"
#include "screens/StartScene2.h"
#include "stage/TableViewCell.h"

namespace {

// Opens the other-apps panel through the start menu's own command, then measures what it shows and
// sends it touches and keys. The opening helper has to run first, since it also sets the menu
// pointer that the touch and closing tests use. The touch test swaps the shared command target for
// a log and puts the menu back afterwards. Store identifiers come from a static call and need no
// screen.
class AppListViewTest : public ScreenTest {
protected:
    StartScene2* menu = nullptr;

    // The start menu in a window of width x height, with the panel opened by command 105.
    AppListView* openOnMenu(float width, float height) {
        // The window takes its size before the menu is started, so menu and panel are laid out for
        // it. The panel is searched for below the menu, and a null result is left to the caller's
        // ASSERT_NE.
        view.setFrameSize(width, height);
        SceneManager::startMenu2(0);
        frames(2);
        menu = findNode<StartScene2>(stage::Director::shared()->getRunningScene());
        if (!menu) return nullptr;
        menu->playCommand(StartScene2::kOtherApps, 0);
        frames(2);
        return findNode<AppListView>(menu);
    }
    // The node's box in window coordinates.
    stage::Rect worldBox(stage::Node* node, const stage::Size& size) {
        // A position is given in the parent's space, so the parent converts it; the node's own
        // conversion would add the position a second time.
        stage::Vec2 origin = node->getParent()->convertToWorldSpace(node->getPosition());
        return stage::Rect(origin.x, origin.y, size.width, size.height);
    }
    int count(const std::string& call) {
        return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), call));
    }
};

TEST_F(AppListViewTest, FiveRowsFitTheWindowInEitherOrientation) {
    struct Case {
        float width, height;
        float tableWidth;  // narrow windows cap it at 0.95 of their width
    };
    // At 480 the cap gives 0.95 * 480 = 456; at 1280 it would allow 1216, so the table keeps 840.
    const Case cases[] = {{480, 800, 456}, {1280, 800, 840}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        AppListView* panel = openOnMenu(c.width, c.height);
        ASSERT_NE(panel, nullptr);
        MyTableView* table = panel->getTable();
        EXPECT_EQ(table->getViewSize().width, c.tableWidth);
        stage::Rect box = worldBox(table, table->getViewSize());
        EXPECT_GE(box.origin.x, 0);
        EXPECT_LE(box.origin.x + box.size.width, c.width);
        EXPECT_NEAR(box.origin.x + box.size.width / 2, c.width / 2, 1);
        EXPECT_EQ(table->getDataSource()->numberOfCellsInTableView(table), 5u);
        for (unsigned row = 0; row < 5; ++row) {
            stage::TableViewCell* cell = table->cellAtIndex(row);
            ASSERT_NE(cell, nullptr) << row;
            std::vector<std::string> texts = labelsOf(cell);
            ASSERT_EQ(texts.size(), 3u);
            EXPECT_FALSE(texts[0].empty());
            EXPECT_EQ(texts[2], " >>");
            // Every label ends inside the table.
            for (stage::Node* child : cell->getChildren()) {
                auto* label = dynamic_cast<stage::LabelTTF*>(child);
                if (!label) continue;
                // The box is in the cell's own coordinates, hence the comparison with the table's
                // width rather than the window's, with one unit to spare.
                stage::Rect bounds = label->getBoundingBox();
                EXPECT_LE(bounds.origin.x + bounds.size.width, c.tableWidth + 1) << label->getString();
            }
        }
        stage::Rect close = panel->getCloseButton()->getRect();
        EXPECT_GE(close.origin.x, 0);
        EXPECT_LE(close.origin.x + close.size.width, c.width);
    }
}

TEST_F(AppListViewTest, StoreIdentifiersExistOnlyForTheThreeStorePlatforms) {
    std::set<std::string> seen;
    for (int row = 0; row < AppListView::kRows; ++row) {
        for (int platform : {3, 6, 7}) {
            const char* id = AppListView::storeIdentifier(row, platform);
            // This has to stop the test before the insert, as building a std::string from null is
            // undefined. The set compares text, so one identifier used for two rows or platforms
            // fails.
            ASSERT_NE(id, nullptr) << row << " " << platform;
            EXPECT_TRUE(seen.insert(id).second) << id;
        }
        for (int platform : {0, 1, 2, 4, 8}) EXPECT_EQ(AppListView::storeIdentifier(row, platform), nullptr);
    }
    // -1 and kRows lie just outside the valid rows; platform 3 has identifiers, so the null can
    // come from the row alone.
    EXPECT_EQ(AppListView::storeIdentifier(-1, 3), nullptr);
    EXPECT_EQ(AppListView::storeIdentifier(AppListView::kRows, 3), nullptr);
}

TEST_F(AppListViewTest, TouchesOutsideTheRowsDoNotReachTheMenu) {
    AppListView* panel = openOnMenu(480, 800);
    ASSERT_NE(panel, nullptr);
    CommandLog log;
    AppContext::sharedContext()->commandTarget = &log;
    tap(menu->getOptionsButton()->getParent()->convertToWorldSpace(menu->getOptionsButton()->getPosition()));
    frames(40);
    EXPECT_TRUE(log.calls.empty());
    ASSERT_EQ(findNode<AppListView>(stage::Director::shared()->getRunningScene()), panel);
    // A row tap stays with the panel as well.
    stage::Rect box = worldBox(panel->getTable(), panel->getTable()->getViewSize());
    // World y grows upwards, so ten units below the table's top edge falls in the top row.
    tap({box.origin.x + box.size.width / 2, box.origin.y + box.size.height - 10});
    frames(2);
    EXPECT_TRUE(log.calls.empty());
    // The log dies with this function, so the shared target must not keep pointing at it.
    AppContext::sharedContext()->commandTarget = menu;
}

TEST_F(AppListViewTest, CloseAndTheBackKeyRemoveThePanelAndTheMenuForgetsIt) {
    const std::function<void(AppListView*)> ways[] = {
        [this](AppListView* panel) { press(panel->getCloseButton()); },
        [](AppListView* panel) { panel->keyBackClicked(); },
    };
    for (const auto& close : ways) {
        AppListView* panel = openOnMenu(480, 800);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(menu->isMenuShow());
        close(panel);
        frames(2);
        EXPECT_EQ(findNode<AppListView>(menu), nullptr);
        EXPECT_FALSE(menu->isMenuShow());
        // The menu's own back key works again: the first press warns.
        int warnings = count("notifyBeforeExitApp");
        // The call log runs on through both rounds, so the check is for one more warning, not for
        // a total.
        menu->keyBackClicked();
        EXPECT_EQ(count("notifyBeforeExitApp"), warnings + 1);
    }
}

}  // namespace
