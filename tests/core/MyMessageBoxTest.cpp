// Message boxes through the touch dispatcher: modality, their buttons, the edit-box text, the
// time-out, the back arrow, the receiver chosen at closing time, boxes removed or destroyed from
// their own callbacks, and the layout arithmetic.
#include "MyButton.h"
#include "MyMessageBox.h"
#include "MySpriteEx.h"
#include "WidgetTestFixture.h"
#include "stage/EditBox.h"
#include "stage/LabelTTF.h"

namespace {

class MyMessageBoxTest : public WidgetTest {
protected:
    CommandLog log;  // the box's receiver

    // A modal (or non-modal) box shown on the scene, reporting to the log; only the scene holds it.
    MyMessageBox* showBox(int buttons, bool withEditBox, bool nonModal = false) {
        MyMessageBox* box = MyMessageBox::create(buttons, withEditBox);
        box->receiver = &log;
        box->setButton(0, "OK", 52);
        box->setButton(1, "Cancel", 619);
        box->show(scene, nonModal);
        frames(1);  // drains the pool
        return box;
    }

    void tapButton(MyButton* button) { tap(button->getPosition()); }
};

// A receiver that, on its first command, removes the whole layer the box is shown on.
class LayerRemover : public CommandLog {
public:
    stage::Node* layer = nullptr;  // removed at the first command
    void playCommand(int command, int param) override {
        CommandLog::playCommand(command, param);
        if (layer) layer->removeFromParent();
        layer = nullptr;
    }
};

TEST_F(MyMessageBoxTest, ModalBoxSwallowsWhatLiesUnderItAndItsButtonsWork) {
    runScene();
    CommandLog under;
    AppContext::sharedContext()->commandTarget = &under;
    // A button under the whole window: every tap that reaches it is reported.
    MyButton* below = MyButton::create();
    stage::Rect rect(0, 0, 480, 800);
    below->setButton(nullptr, 20, rect, "eq_block128.png", nullptr, {}, false, false);
    below->command = 9;
    below->setPosition(240, 400);
    scene->addChild(below);

    MyMessageBox* box = showBox(2, false);
    tap({10, 10});
    tap({240, 400});
    EXPECT_TRUE(under.calls.empty());
    tapButton(box->getSecondButton());
    EXPECT_EQ(log.calls, std::vector<std::string>{"619 0"});
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // the box is gone
    tap({10, 10});
    EXPECT_EQ(under.calls, std::vector<std::string>{"9 0"});

    // A non-modal box takes no touches of its own; its buttons still work.
    under.calls.clear();
    log.calls.clear();
    MyMessageBox* modeless = showBox(1, false, true);
    tap({10, 10});
    EXPECT_EQ(under.calls, std::vector<std::string>{"9 0"});
    tapButton(modeless->getFirstButton());
    EXPECT_EQ(log.calls, std::vector<std::string>{"52 0"});
    EXPECT_EQ(under.calls.size(), 1u);
}

TEST_F(MyMessageBoxTest, ButtonsBackArrowAndOtherCommands) {
    runScene();
    struct Case {
        const char* name;
        int press;  // 0 or 1: that button; -1: the back arrow
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"first button", 0, {"52 0"}},
        {"second button", 1, {"619 0"}},
        {"back arrow closes silently", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.calls.clear();
        MyMessageBox* box = showBox(2, false);
        box->setBackKey(true, -5);
        ASSERT_NE(box->getBackButton(), nullptr);
        EXPECT_EQ(box->getBackButton()->command, MyMessageBox::kBackArrow);
        EXPECT_EQ(box->getBackButton()->getPosition(), (stage::Vec2{37.5f, 800 - 37.5f}));
        MyButton* pressed = c.press == 0   ? box->getFirstButton()
                            : c.press == 1 ? box->getSecondButton()
                                           : box->getBackButton();
        tapButton(pressed);
        EXPECT_EQ(log.calls, c.calls);
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }

    // Commands other than 30, 31 and 37 leave the box open; so do missing buttons.
    MyMessageBox* box = showBox(1, false);
    EXPECT_EQ(box->getSecondButton(), nullptr);
    box->setButton(1, "ignored", 1);
    box->setButton(2, "ignored", 1);
    box->playCommand(619, 0);
    box->playCommand(MyMessageBox::kSecondButton, 0);  // no second command was set: closes silently
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    box = showBox(0, false);
    box->playCommand(4, 0);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    box->setBackKey(false, 0);
    EXPECT_EQ(box->getBackButton(), nullptr);
}

TEST_F(MyMessageBoxTest, EditBoxTextReachesPlayCommandExFirst) {
    runScene();
    struct Case {
        const char* text;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"abc", {"ex 52 abc", "52 0"}},
        {"", {"52 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log.calls.clear();
        MyMessageBox* box = showBox(2, true);
        ASSERT_NE(box->getEditBox(), nullptr);
        box->getEditBox()->setText(c.text);
        tapButton(box->getFirstButton());
        EXPECT_EQ(log.calls, c.calls);
    }
    // Without a command nothing is reported, text or not.
    log.calls.clear();
    MyMessageBox* box = showBox(2, true);
    box->getEditBox()->setText("abc");
    box->exitMessageBox(-1);
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(MyMessageBoxTest, TimeOutClosesAfterTheFirstFrameBeyondIt) {
    runScene();
    MyMessageBox* box = showBox(0, false);
    box->setAutoTimeOut(3500, 619);
    frames(7, 0.5f);  // exactly 3.5 s: not yet
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    frames(1, 0.5f);
    EXPECT_EQ(log.calls, std::vector<std::string>{"619 0"});
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    // Closed by a button first: the time-out never fires; switched off: never either.
    log.calls.clear();
    box = showBox(1, false);
    box->setAutoTimeOut(1000, 77);
    tapButton(box->getFirstButton());
    frames(4, 0.5f);
    EXPECT_EQ(log.calls, std::vector<std::string>{"52 0"});
    log.calls.clear();
    box = showBox(1, false);
    box->setAutoTimeOut(1000, 77);
    box->setAutoTimeOut(0, 77);
    frames(4, 0.5f);
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(MyMessageBoxTest, ReceiverIsChosenWhenTheBoxCloses) {
    runScene();
    CommandLog early, late;
    AppContext::sharedContext()->commandTarget = &early;
    MyMessageBox* box = MyMessageBox::create(1, false);
    box->setButton(0, "OK", 52);
    box->show(scene, false);
    AppContext::sharedContext()->commandTarget = &late;
    tapButton(box->getFirstButton());
    EXPECT_TRUE(early.calls.empty());
    EXPECT_EQ(late.calls, std::vector<std::string>{"52 0"});

    // With no receiver and no command target the box closes silently.
    AppContext::sharedContext()->commandTarget = nullptr;
    box = MyMessageBox::create(1, false);
    box->setButton(0, "OK", 52);
    box->show(scene, false);
    tapButton(box->getFirstButton());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(late.calls.size(), 1u);
}

// Run under AddressSanitizer: the box's last reference is its parent's.
TEST_F(MyMessageBoxTest, BoxRemovedFromItsOwnCallbackStaysSafe) {
    runScene();
    stage::Layer* layer = stage::Layer::create();
    scene->addChild(layer);
    LayerRemover remover;
    remover.layer = layer;
    MyMessageBox* box = MyMessageBox::create(2, true);
    box->receiver = &remover;
    box->setButton(0, "OK", 52);
    box->show(layer, false);
    box->getEditBox()->setText("name");
    frames(1);
    tapButton(box->getFirstButton());
    EXPECT_EQ(remover.calls, (std::vector<std::string>{"ex 52 name", "52 0"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    frames(2);

    // Closing from its own time-out while the receiver removes the layer.
    layer = stage::Layer::create();
    scene->addChild(layer);
    remover.layer = layer;
    remover.calls.clear();
    box = MyMessageBox::create(0, false);
    box->receiver = &remover;
    box->setAutoTimeOut(100, 619);
    box->show(layer, false);
    frames(3, 0.1f);
    EXPECT_EQ(remover.calls, std::vector<std::string>{"619 0"});
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(MyMessageBoxTest, BoxDestroyedBeforeItsTimeOutReportsNothing) {
    runScene();
    stage::Layer* layer = stage::Layer::create();
    scene->addChild(layer);
    MyMessageBox* box = MyMessageBox::create(1, false);
    box->receiver = &log;
    box->setAutoTimeOut(500, 619);
    box->show(layer, false);
    frames(1);
    layer->removeFromParent();  // the box goes with it
    frames(10, 0.1f);
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(MyMessageBoxTest, PanelSizeFollowsButtonsAndOrientation) {
    struct Case {
        float width, height;
        int buttons;
        stage::Size panel;
    };
    const Case cases[] = {
        {480, 800, 2, {432, 388}},  // portrait: 0.9 x the width, 0.9 of that high
        {480, 800, 0, {432, 259}},  // the smaller panel: 0.6
        {800, 480, 1, {480, 432}},  // landscape: 0.8 x the width, at most the height
        {800, 480, 0, {480, 288}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                     std::to_string(c.buttons));
        AppContext::releaseSharedContext();  // the metrics follow the new window
        view.setFrameSize(c.width, c.height);
        MyMessageBox* box = MyMessageBox::create(c.buttons, false);
        EXPECT_EQ(box->getTitleRect().size, (stage::Size{c.panel.width, 70}));
        EXPECT_EQ(box->getClientRect().size, (stage::Size{c.panel.width, c.panel.height - 70}));
        EXPECT_EQ(box->getClientRect().origin, (stage::Vec2{c.width / 2, c.height / 2 - 35}));
        EXPECT_EQ(box->getTitleRect().origin,
                  (stage::Vec2{c.width / 2, (c.height + c.panel.height) / 2 - 35}));
        EXPECT_EQ(box->getFirstButton() != nullptr, c.buttons > 0);
    }
}

TEST_F(MyMessageBoxTest, LayoutOfButtonsMessageEditBoxAndPicture) {
    runScene();
    // 480 x 800: buttons 162 x 63, client area 432 x 318 centred at (240, 365), bottom 206.
    MyMessageBox* box = MyMessageBox::create(2, true);
    EXPECT_EQ(box->getFirstButton()->getPosition(), (stage::Vec2{240 - 90, 206 + 1.2f * 63}));
    EXPECT_EQ(box->getSecondButton()->getPosition(), (stage::Vec2{240 + 90, 206 + 1.2f * 63}));
    EXPECT_EQ(box->getFirstButton()->getButtonRect().size, (stage::Size{162, 63}));
    EXPECT_EQ(box->getFirstButton()->command, MyMessageBox::kFirstButton);
    EXPECT_EQ(box->getFirstButton()->getTarget(), box);
    EXPECT_EQ(box->getEditBox()->getContentSize(), (stage::Size{432 * 0.8f, 63}));
    EXPECT_FLOAT_EQ(box->getEditBox()->getPosition().y, 206 + 1.2f * 63 + 1.4f * 63);
    EXPECT_EQ(box->getEditBox()->getMaxLength(), 30);
    stage::LabelTTF* message = box->getMessageLabel();
    EXPECT_FLOAT_EQ(message->getPosition().y, 365 + 1.2f * 63 + 0.6f * 63);
    EXPECT_FLOAT_EQ(message->getFontSize(), 24 * 0.9f);
    box->setMessage("Saved");
    EXPECT_EQ(message->getString(), "Saved");
    EXPECT_EQ(box->getTitleButton()->command, -1);

    // A 400 x 100 picture fits 384 x 400 by its width; a second picture reuses the sprite.
    writePicture("wide.png", 400, 100);
    writePicture("tall.png", 100, 800);
    box->setPicture("wide.png");
    MySpriteEx* picture = box->getPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition(), (stage::Vec2{240, 480}));
    EXPECT_FLOAT_EQ(picture->getScale(), 384.0f / 400);
    box->setPicture("tall.png");
    EXPECT_EQ(box->getPicture(), picture);
    EXPECT_FLOAT_EQ(picture->getScale(), 400.0f / 800);
    box->setPicture("missing.png");
    EXPECT_FLOAT_EQ(picture->getScale(), 400.0f / 800);
}

}  // namespace
