// Layers and colour layers: placement, touch and key registration tied to enter/exit (a layer
// before its children), a modal box over buttons, and the colour layer's quad on screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/Director.h"
#include "stage/EglGLView.h"
#include "stage/Layer.h"
#include "stage/LayerColor.h"
#include "stage/Scene.h"
#include "stage/TouchDispatcher.h"

using namespace stage;

namespace {

using Log = std::vector<std::string>;
// Puts layers on a running scene, sends made-up touches and keys straight to the director's
// dispatchers, and compares the names the layers log with the expected order. Layers hear nothing
// until they enter the stage, so where a test calls addChild decides what its next tap reaches.
// The log is shared by the whole file and emptied by the fixture before each test. The last test
// draws into an EGL view and reads pixels back instead.
Log events;  // what the layers heard, in order

TouchDispatcher* touches() {
    return Director::shared()->getTouchDispatcher();
}

// Begins and ends touch 0 at one point. Delivery happens inside these calls, so a test can check
// the log right after a tap without stepping a frame.
void tap(float x, float y) {
    touches()->touchesBegan(0, x, y);
    touches()->touchesEnded(0, x, y);
}

// A standard (multi-touch) layer that logs touches and keys.
class LogLayer : public Layer {
public:
    static LogLayer* create(std::string name) {
        auto* layer = createAutoreleased<LogLayer>();
        layer->name = std::move(name);
        layer->setTouchEnabled(true);
        return layer;
    }
    // Logs once per call, whatever the number of touches in it, so one tap gives one entry.
    void onTouchesBegan(const std::vector<Touch*>&) override { events.push_back(name); }
    void keyBackClicked() override { events.push_back(name + " back"); }
    void keyMenuClicked() override { events.push_back(name + " menu"); }

    std::string name;  // what it logs
};

// A button: a targeted, swallowing handler that claims touches inside its frame and taps when the
// touch also ends inside.
class Button : public Layer {
public:
    // The priority must be set before the button enters the stage, because
    // registerWithTouchDispatcher() reads it then. A layer is placed by its origin, so the frame's
    // origin serves directly as the position, in the parent's space.
    static Button* create(std::string name, const Rect& frame, int priority) {
        auto* button = createAutoreleased<Button>();
        button->name = std::move(name);
        button->priority = priority;
        button->setPosition(frame.origin);
        button->setContentSize(frame.size);
        button->setTouchEnabled(true);
        return button;
    }
    // The last argument makes the handler swallow: a touch it claims does not reach the handlers
    // behind it.
    void registerWithTouchDispatcher() override { touches()->addTargetedDelegate(this, priority, true); }
    // Returning false leaves the touch to the handlers behind this one.
    bool onTouchBegan(Touch* touch) override { return inside(touch); }
    void onTouchEnded(Touch* touch) override {
        if (!inside(touch)) return;
        // A touch that slid off before ending has already returned and logs nothing. onTap comes
        // last because it may take the button off the stage, and no member is read after it.
        events.push_back(name);
        if (onTap) onTap();
    }

    std::string name;             // what it logs when tapped
    int priority = 0;             // handler priority
    std::function<void()> onTap;  // runs after logging

private:
    // Works in the button's own space, so the rectangle starts at zero wherever the parents are.
    // For the frame (200, 0, 100, 100), a touch at (250, 50) becomes (50, 50) and is inside, while
    // (50, 50) becomes (-150, 50) and is not.
    bool inside(Touch* touch) const {
        Vec2 p = convertToNodeSpace(touch->getLocation());
        return Rect(Vec2(), getContentSize()).containsPoint(p);
    }
};

// A darkened full-window box that takes every touch, with one button of its own.
class ModalBox : public LayerColor {
public:
    // The destructor writes through dead, so the flag must outlive the box.
    static ModalBox* create(int priority, bool* dead) {
        auto* box = createAutoreleased<ModalBox>();
        box->init(Color4B{0, 0, 0, 200});
        box->priority_ = priority;
        box->dead_ = dead;
        box->setTouchEnabled(true);
        return box;
    }
    ~ModalBox() override { *dead_ = true; }
    void registerWithTouchDispatcher() override { touches()->addTargetedDelegate(this, priority_, true); }
    // Claims the touch wherever it is, and logs at the start of it, so a swallowed tap shows up as
    // "box".
    bool onTouchBegan(Touch*) override {
        events.push_back("box");
        return true;
    }

private:
    int priority_ = 0;      // handler priority
    bool* dead_ = nullptr;  // set when destroyed
};

class LayerTest : public ::testing::Test {
protected:
    // The step of zero seconds gets the scene running without advancing time, so a layer added by
    // a test enters at once.
    void SetUp() override {
        Director::shared()->reset();
        events.clear();
        scene = Scene::create();
        Director::shared()->runWithScene(scene);
        Director::shared()->stepFrame(0);
    }
    void TearDown() override { Director::shared()->reset(); }

    // Not owned by the fixture; the director keeps it alive while it runs.
    Scene* scene = nullptr;  // running scene
};

TEST_F(LayerTest, LayerIsWindowSizedAndPlacedByItsOrigin) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Director::shared()->getWinSize());
    layer->setPosition(10, 20);
    // A centred anchor would shift this by half the window; a layer's position is that of its
    // lower left corner.
    EXPECT_EQ(layer->convertToWorldSpace(Vec2()), Vec2(10, 20));
    EXPECT_FALSE(layer->isTouchEnabled());
}

TEST_F(LayerTest, TouchRegistrationFollowsEnterAndExitWithChildrenAhead) {
    LogLayer* parent = LogLayer::create("parent");
    LogLayer* child = LogLayer::create("child");
    parent->addChild(child);
    tap(1, 1);
    EXPECT_TRUE(events.empty());  // not on stage yet
    scene->addChild(parent);
    tap(1, 1);
    // The parent enters and registers first, yet the child hears first: among equal priorities the
    // newest registration leads.
    EXPECT_EQ(events, (Log{"child", "parent"}));
    events.clear();
    child->setTouchEnabled(false);
    tap(1, 1);
    child->setTouchEnabled(true);  // registered again, now the newest
    tap(1, 1);
    // The first "parent" is the tap while the child was off, the other two are the tap after it
    // came back.
    EXPECT_EQ(events, (Log{"parent", "child", "parent"}));
    events.clear();
    // Removing the parent takes the child off the stage too, so both registrations end.
    parent->removeFromParent();
    tap(1, 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(LayerTest, KeysReachLayersThatEnabledThemWhileOnStage) {
    LogLayer* a = LogLayer::create("a");
    LogLayer* b = LogLayer::create("b");
    a->setKeypadEnabled(true);
    scene->addChild(a);
    scene->addChild(b);
    KeypadDispatcher* keys = Director::shared()->getKeypadDispatcher();
    keys->dispatchKeypad(KeypadKey::Back);
    // Unlike a, which was enabled before it entered, b is already on stage and registers
    // immediately.
    b->setKeypadEnabled(true);
    keys->dispatchKeypad(KeypadKey::Menu);
    a->removeFromParent();
    keys->dispatchKeypad(KeypadKey::Back);
    // Keys go to the earlier registration first, so a precedes b on Menu, the reverse of the order
    // for touches.
    EXPECT_EQ(events, (Log{"a back", "a menu", "b menu", "b back"}));
}

TEST_F(LayerTest, ModalBoxSwallowsWhatLiesUnderItAndMayCloseFromItsOwnButton) {
    struct Case {
        const char* name;
        int boxPriority, boxButtonPriority;  // the scene's buttons use 0
    };
    // In the first case the handlers registered as left, right, box, ok, and the newest is asked
    // first: ok, box, right, left. In the second the lower number goes first, so -129 (ok)
    // precedes -128 (box), which precedes 0.
    const std::vector<Case> cases = {
        {"equal priorities: registration order decides", 0, 0},
        {"box and its buttons ahead by priority", -128, -129},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        Layer* page = Layer::create();
        page->addChild(Button::create("left", Rect(0, 0, 100, 100), 0));
        page->addChild(Button::create("right", Rect(200, 0, 100, 100), 0));
        scene->addChild(page);
        tap(50, 50);

        bool dead = false;
        ModalBox* box = ModalBox::create(c.boxPriority, &dead);
        Button* ok = Button::create("ok", Rect(300, 400, 100, 50), c.boxButtonPriority);
        ok->onTap = [box] { box->removeFromParent(); };  // the box and this button die here
        box->addChild(ok);
        // The button is already inside the box, so this one call enters the box and then the
        // button. That order puts ok ahead of the box when priorities are equal.
        page->addChild(box, 500);
        Director::shared()->stepFrame(0);  // the pool lets go: the page holds the box alone
        tap(50, 50);
        tap(250, 50);
        // Inside ok, at (50, 20) in its own space, so ok claims the touch before the box can.
        tap(350, 420);
        EXPECT_TRUE(dead);
        tap(250, 50);
        EXPECT_EQ(events, (Log{"left", "box", "box", "ok", "right"}));
        // Takes this case's buttons off the stage, or they would also answer the next case's taps.
        page->removeFromParent();
    }
}

TEST_F(LayerTest, ColourLayerTakesItsColourOpacityAndSize) {
    LayerColor* full = LayerColor::create(Color4B{10, 20, 30, 40});
    EXPECT_EQ(full->getContentSize(), Director::shared()->getWinSize());
    // The four-part colour is split: the first three go to the colour, the alpha of 40 becomes the
    // opacity.
    EXPECT_EQ(full->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(full->getOpacity(), 40);
    LayerColor* bar = LayerColor::create(Color4B{1, 2, 3, 4}, 30, 40);
    EXPECT_EQ(bar->getContentSize(), Size(30, 40));
    // Each one-sided change must leave the other side as it was.
    bar->changeWidth(50);
    EXPECT_EQ(bar->getContentSize(), Size(50, 40));
    bar->changeHeight(60);
    EXPECT_EQ(bar->getContentSize(), Size(50, 60));
    bar->changeWidthAndHeight(5, 6);
    EXPECT_EQ(bar->getContentSize(), Size(5, 6));
}

TEST_F(LayerTest, ColourLayersDrawTheirRectangleBlendedOverWhatIsBelow) {
    auto view = std::make_unique<EglGLView>(64, 64);
    if (!view->isValid()) GTEST_SKIP() << "no EGL display here";
    Director::shared()->setOpenGLView(view.get());
    Scene* shown = Scene::create();
    shown->addChild(LayerColor::create(Color4B{0, 0, 255, 255}));
    // Covers x from 8 to 24 and y from 4 to 12. The pixels read below lie just inside two opposite
    // corners, then just past the right and the top edge.
    LayerColor* red = LayerColor::create(Color4B{255, 0, 0, 255}, 16, 8);
    red->setPosition(8, 4);
    shown->addChild(red);
    LayerColor* veil = LayerColor::create(Color4B{255, 255, 255, 128}, 16, 16);
    veil->setPosition(40, 40);
    shown->addChild(veil);
    Director::shared()->replaceScene(shown);
    Director::shared()->stepFrame(0);
    EXPECT_EQ(view->pixelAt(9, 5), 0xff0000ffu);
    EXPECT_EQ(view->pixelAt(23, 11), 0xff0000ffu);
    EXPECT_EQ(view->pixelAt(25, 5), 0x0000ffffu);
    EXPECT_EQ(view->pixelAt(9, 13), 0x0000ffffu);
    // Red is 255 * 128 / 255 = 128. Blue is 128 from the veil plus 127 from the layer below, so it
    // stays at 255. The tolerances allow for rounding.
    uint32_t half = view->pixelAt(48, 48);  // white at half strength over blue
    EXPECT_NEAR(int(half >> 24), 128, 2);
    EXPECT_NEAR(int((half >> 8) & 0xff), 255, 1);
    // The view is destroyed when this function returns, before TearDown() runs, so the director
    // has to let go of it here.
    Director::shared()->reset();
}

}  // namespace
