// The pager: the focused page from the offset, turning on a drag beyond a fifth of a page, staying
// within the pages the container holds, and telling the delegate.
#include "PageViewBase.h"
#include "WidgetTestFixture.h"

namespace {

// Remembers every focus change.
class FocusLog : public PageViewBaseDelegate {
public:
    std::vector<int> pages;  // in order
    void pageViewFocusChanged(PageViewBase*, int index) override { pages.push_back(index); }
};

class PageViewBaseTest : public WidgetTest {
protected:
    FocusLog focus;
    PageViewBase* pager = nullptr;  // 300 x 200 over three pages, at the window's origin

    void SetUp() override {
        WidgetTest::SetUp();
        runScene();
        pager = PageViewBase::create({300, 200});
        pager->setContentSize({900, 200});
        pager->setDirection(stage::ScrollViewDirection::Horizontal);
        pager->setDelegate(&focus);
        scene->addChild(pager);
    }

    // Drags horizontally by dx in ten moves, then lets the page settle.
    void swipe(float dx) {
        std::vector<stage::Vec2> path;
        for (int i = 1; i <= 10; ++i) path.push_back({150 + dx * static_cast<float>(i) / 10, 100});
        drag({150, 100}, path);
        frames(60);
    }
};

TEST_F(PageViewBaseTest, FocusedPageIsTheNearestOne) {
    struct Case {
        float offset;
        int page;
    };
    const Case cases[] = {{0, 0}, {-140, 0}, {-160, 1}, {-300, 1}, {-449, 1}, {-451, 2}, {-600, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        pager->setContentOffset({c.offset, 0});
        EXPECT_EQ(pager->getCurrentFocusItemIndex(), c.page);
    }
}

TEST_F(PageViewBaseTest, DragBeyondAFifthTurnsThePage) {
    struct Case {
        const char* name;
        float dx;
        float offset;  // where the content settles
        std::vector<int> pages;
    };
    const Case cases[] = {
        {"short drag stays", -50, 0, {}},
        {"next page", -90, -300, {1}},
        {"and the next", -90, -600, {1, 2}},
        {"no page after the last", -90, -600, {1, 2}},
        {"back", 100, -300, {1, 2, 1}},
        {"back to the first", 100, 0, {1, 2, 1, 0}},
        {"no page before the first", 100, 0, {1, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        swipe(c.dx);
        EXPECT_FLOAT_EQ(pager->getContentOffset().x, c.offset);
        EXPECT_EQ(focus.pages, c.pages);
    }
}

}  // namespace
