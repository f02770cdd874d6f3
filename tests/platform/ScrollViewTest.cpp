// The scroll view: offset range, dragging per direction, which touches it claims, springing back,
// gliding, animated offsets and clipping on a real GL view.
#include <memory>
#include <vector>

#include "ScrollTestSupport.h"
#include "stage/EglGLView.h"
#include "stage/LayerColor.h"
#include "stage/ScrollView.h"

using namespace stage;

namespace {

// Counts the delegate's notifications and notes the offsets it saw.
class ScrollLog : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset()); }
    std::vector<Vec2> offsets;  // offset at each notification
};

// A 200 x 300 view at (40, 100) over 600 x 900 of content.
class ScrollViewTest : public ScrollSceneTest {
protected:
    void SetUp() override {
        ScrollSceneTest::SetUp();
        Node* content = Node::create();
        content->setContentSize({600, 900});
        scroll = ScrollView::create({200, 300}, content);
        scroll->setPosition(40, 100);
        scroll->setDelegate(&log);
        scene->addChild(scroll);
    }

    ScrollView* scroll = nullptr;  // held by the scene
    ScrollLog log;
};

TEST_F(ScrollViewTest, OffsetStaysWithinViewMinusContentAndZero) {
    EXPECT_EQ(scroll->getContentSize(), Size(600, 900));
    EXPECT_EQ(scroll->minContainerOffset(), Vec2(-400, -600));
    EXPECT_EQ(scroll->maxContainerOffset(), Vec2(0, 0));
    scroll->setContentOffset({-1000, 50});
    EXPECT_EQ(scroll->getContentOffset(), Vec2(-400, 0));
    EXPECT_EQ(scroll->getContainer()->getPosition(), Vec2(-400, 0));
    scroll->setContentOffset({-120, -250});
    EXPECT_EQ(scroll->getContentOffset(), Vec2(-120, -250));
    ASSERT_EQ(log.offsets.size(), 2u);

    // Content smaller than the view cannot move; shrinking pulls the offset back into range.
    scroll->setContentSize({100, 100});
    EXPECT_EQ(scroll->getContentOffset(), Vec2(0, 0));
    scroll->setContentOffset({-50, -50});
    EXPECT_EQ(scroll->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, DragMovesTheContentAlongTheAllowedAxes) {
    struct Case {
        ScrollViewDirection direction;
        Vec2 expected;  // offset after dragging by (-50, 30) from (-100, -100)
    };
    for (const Case& c :
         {Case{ScrollViewDirection::Both, {-150, -70}}, Case{ScrollViewDirection::Horizontal, {-150, -100}},
          Case{ScrollViewDirection::Vertical, {-100, -70}}}) {
        scroll->setDirection(c.direction);
        scroll->setContentOffset({-100, -100});
        drag({100, 200}, {50, 230}, 5);
        EXPECT_EQ(scroll->getContentOffset(), c.expected) << int(c.direction);
        EXPECT_TRUE(scroll->isTouchMoved());
    }
    // A touch that never moves leaves the flag clear.
    tap({100, 200});
    EXPECT_FALSE(scroll->isTouchMoved());
}

TEST_F(ScrollViewTest, ClaimsOneTouchThatBeginsInsideTheVisibleView) {
    scroll->setContentOffset({-100, -100});
    drag({20, 200}, {0, 150}, 2);  // left of the view
    EXPECT_EQ(scroll->getContentOffset(), Vec2(-100, -100));

    touches()->touchesBegan(1, 100, 200);
    touches()->touchesBegan(2, 120, 200);  // a second finger is not claimed
    touches()->touchesMoved(2, 100, 200);
    EXPECT_EQ(scroll->getContentOffset(), Vec2(-100, -100));
    touches()->touchesMoved(1, 90, 200);
    EXPECT_EQ(scroll->getContentOffset(), Vec2(-110, -100));
    touches()->touchesEnded(2, 100, 200);
    touches()->touchesEnded(1, 90, 200);

    Node* holder = Node::create();
    RefPtr<ScrollView> keep(scroll);
    scroll->removeFromParentAndCleanup(false);
    holder->addChild(scroll);
    scene->addChild(holder);
    holder->setVisible(false);  // a hidden ancestor hides the view
    drag({100, 200}, {50, 200}, 2);
    EXPECT_EQ(scroll->getContentOffset(), Vec2(-110, -100));
}

TEST_F(ScrollViewTest, BeyondTheRangeContentFollowsAtHalfSpeedAndSpringsBack) {
    scroll->setDirection(ScrollViewDirection::Horizontal);
    scroll->setContentOffset({-10, 0});
    touches()->touchesBegan(1, 100, 200);
    touches()->touchesMoved(1, 150, 200);  // 10 to the edge, then 40 beyond at half speed
    EXPECT_EQ(scroll->getContentOffset(), Vec2(20, 0));
    touches()->touchesMoved(1, 140, 200);  // back inward at full speed
    EXPECT_EQ(scroll->getContentOffset(), Vec2(10, 0));
    frames(3);  // held still (the first frame only arms the timer): no flick
    touches()->touchesEnded(1, 140, 200);
    frames(3);
    float midway = scroll->getContentOffset().x;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 10);
    frames(20);
    EXPECT_EQ(scroll->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, FlickGlidesToAHaltInsideTheRange) {
    scroll->setDirection(ScrollViewDirection::Vertical);
    scroll->setContentOffset({0, -600});
    drag({100, 200}, {100, 260}, 6, true);  // 10 points a frame upwards
    float released = scroll->getContentOffset().y;
    EXPECT_EQ(released, -540);
    frames(5);
    float gliding = scroll->getContentOffset().y;
    EXPECT_GT(gliding, released);
    frames(120);
    float stopped = scroll->getContentOffset().y;
    EXPECT_GT(stopped, gliding);
    EXPECT_LE(stopped, 0);
    frames(10);
    EXPECT_EQ(scroll->getContentOffset().y, stopped);

    // A flick towards the end passes it briefly and comes back to it.
    scroll->setContentOffset({0, -30});
    drag({100, 200}, {100, 220}, 2, true);
    frames(120);
    EXPECT_EQ(scroll->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, AnimatedOffsetMovesEvenlyAndATouchStopsIt) {
    scroll->setContentOffsetInDuration({-300, -900}, 0.5f);  // y is clamped to -600
    frames(1);                                               // the timer's first frame only arms it
    frames(15);
    EXPECT_NEAR(scroll->getContentOffset().x, -150, 1);
    EXPECT_NEAR(scroll->getContentOffset().y, -300, 1);
    frames(16);
    EXPECT_EQ(scroll->getContentOffset(), Vec2(-300, -600));
    EXPECT_GE(log.offsets.size(), 30u);

    scroll->setContentOffsetInDuration({0, 0}, 1);
    frames(10);
    touches()->touchesBegan(1, 100, 200);
    Vec2 held = scroll->getContentOffset();
    frames(10);
    EXPECT_EQ(scroll->getContentOffset(), held);
    touches()->touchesEnded(1, 100, 200);
}

// Clipping needs real GL; skipped where no EGL display can be made.
TEST(ScrollViewClipTest, ChildrenAreClippedToTheViewAndNestedViewsToBoth) {
    auto view = std::make_unique<EglGLView>(128, 64);
    if (!view->isValid()) GTEST_SKIP() << "no EGL display here";
    Director* director = Director::shared();
    director->reset();
    director->setOpenGLView(view.get());
    Scene* scene = Scene::create();
    director->runWithScene(scene);

    // Outer view (16..80, 8..56) over a red field; inner view (48..112, 16..40) over a green one:
    // green shows only where both views overlap.
    ScrollView* outer = ScrollView::create({64, 48}, LayerColor::create({255, 0, 0, 255}, 128, 64));
    outer->setPosition(16, 8);
    ScrollView* inner = ScrollView::create({64, 24}, LayerColor::create({0, 255, 0, 255}, 128, 64));
    inner->setPosition(32, 8);
    outer->getContainer()->addChild(inner);
    scene->addChild(outer);
    // Drawn after the views: must not be clipped.
    LayerColor* after = LayerColor::create({0, 0, 255, 255}, 8, 8);
    after->setPosition(120, 56);
    scene->addChild(after);
    director->stepFrame(0);

    constexpr uint32_t kRed = 0xff0000ff, kGreen = 0x00ff00ff, kBlue = 0x0000ffff;
    EXPECT_EQ(view->pixelAt(20, 50), kRed);
    EXPECT_EQ(view->pixelAt(60, 30), kGreen);
    EXPECT_EQ(view->pixelAt(90, 30) & 0xffffff00, 0u);  // inner view beyond the outer one
    EXPECT_EQ(view->pixelAt(10, 30) & 0xffffff00, 0u);  // left of the outer view
    EXPECT_EQ(view->pixelAt(60, 60) & 0xffffff00, 0u);  // above it
    EXPECT_EQ(view->pixelAt(124, 60), kBlue);
    director->reset();
}

}  // namespace
