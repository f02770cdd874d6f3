// Framed windows: the client rectangle, the title, the back arrow reporting to the window, and the
// window's message box.
#include "FramedPanel.h"
#include "MyButton.h"
#include "MyMessageBox.h"
#include "WidgetTestFixture.h"
#include "stage/LabelTTF.h"

namespace {

// A window as the screens make one: registers as command target, then shows title and arrow.
class Window : public FramedPanel {
public:
    std::vector<std::string> calls;  // "command param", in order

    Window() = default;
    // The window makes itself the command target before it builds the arrow, because a button
    // keeps the target that is current when it is made. With the order reversed, taps on the arrow
    // would go to the earlier target and `calls` would stay empty.
    bool init() override {
        if (!LayerColor::init(stage::Color4B{0, 0, 0, 255})) return false;
        AppContext::sharedContext()->commandTarget = this;
        showTitle(true, "Options");
        showBackKey(true, 19);
        return true;
    }
    void playCommand(int command, int param) override {
        calls.push_back(std::to_string(command) + " " + std::to_string(param));
    }
};

class FramedPanelTest : public WidgetTest {};

TEST_F(FramedPanelTest, TitleAndClientArea) {
    runScene();
    // The window is not added to the scene here: title and layout are already in place once it has
    // been created.
    Window* window = stage::createAutoreleased<Window>();
    // The client area is the 800 high view less 70 at the top, 730 in all, over the full width of
    // 480.
    EXPECT_EQ(window->getClientRect(), (stage::Rect{0, 0, 480, 730}));
    MyButton* title = window->getTitleButton();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->command, -1);
    // The title stands 35 * 1.2 = 42 below the top edge, so at y = 758.
    EXPECT_EQ(title->getPosition(), (stage::Vec2{240, 800 - 35 * 1.2f}));
    ASSERT_NE(title->getTrueTypeLabel(), nullptr);
    EXPECT_EQ(title->getTrueTypeLabel()->getString(), "Options");
    EXPECT_EQ(title->getTrueTypeLabel()->getColor(), (stage::Color3B{0, 255, 255}));

    // A second call writes the new text into the same button instead of making another one.
    window->showTitle(true, "Settings");
    EXPECT_EQ(window->getTitleButton(), title);
    EXPECT_EQ(title->getTrueTypeLabel()->getString(), "Settings");
    window->showTitle(false, nullptr);
    EXPECT_FALSE(title->isVisible());
    // A null text shows the title again with the string it had before it was hidden.
    window->showTitle(true, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->getTrueTypeLabel()->getString(), "Settings");
}

TEST_F(FramedPanelTest, BackArrowReportsToTheWindow) {
    runScene();
    Window* window = stage::createAutoreleased<Window>();
    scene->addChild(window);
    MyButton* arrow = window->getBackButton();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getZOrder(), 10);
    EXPECT_EQ(arrow->getPosition(), (stage::Vec2{37.5f, 762.5f}));
    tap(arrow->getPosition());
    EXPECT_EQ(window->calls, std::vector<std::string>{"19 0"});

    // An arrow that exists keeps its command as well, so the 5 is ignored.
    window->showBackKey(true, 5);  // already there: unchanged
    EXPECT_EQ(window->getBackButton(), arrow);
    window->showBackKey(false, 0);
    EXPECT_EQ(window->getBackButton(), nullptr);
    // Hiding an arrow that is already gone must be harmless; the tap at its old place then adds
    // nothing to the one recorded call.
    window->showBackKey(false, 0);
    tap({37.5f, 762.5f});
    EXPECT_EQ(window->calls.size(), 1u);
}

TEST_F(FramedPanelTest, ShowMessageReportsToTheWindowOnTapOrTimeOut) {
    runScene();
    Window* window = stage::createAutoreleased<Window>();
    scene->addChild(window);
    window->showMessage("Saved", 42);
    auto* box = dynamic_cast<MyMessageBox*>(window->getChildren().back());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getZOrder(), 500);
    EXPECT_EQ(box->getMessageLabel()->getString(), "Saved");
    EXPECT_EQ(box->getBackButton(), nullptr);
    // If this tap reached the arrow, "19 0" would stand before "42 0" in the record.
    tap(window->getBackButton()->getPosition());  // modal: the arrow under it is out of reach
    tap(box->getFirstButton()->getPosition());
    EXPECT_EQ(window->calls, std::vector<std::string>{"42 0"});

    window->calls.clear();
    window->showMessage("Again", 43);
    // Eight frames of 0.5 s let 4 s pass without a tap, so the command can only come from the box
    // timing out.
    frames(8, 0.5f);
    EXPECT_EQ(window->calls, std::vector<std::string>{"43 0"});
}

}  // namespace
