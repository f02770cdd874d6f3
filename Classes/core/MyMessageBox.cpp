// The dialog of every screen: a darkened window with a framed panel, title, message, up to two
// buttons, an optional edit box, picture, back arrow and time-out; it reports the chosen command.
#include "MyMessageBox.h"

#include <algorithm>
#include <string>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MySpriteEx.h"
#include "stage/Director.h"
#include "stage/EditBox.h"
#include "stage/LabelTTF.h"
#include "stage/Scale9Sprite.h"
#include "stage/TouchDispatcher.h"

namespace {

// Builds a dialog once in init and closes it through one exit. The frame is laid out first because
// its title and client rectangles place everything else. The box is the target of its own buttons:
// playCommand turns their fixed codes into the commands stored by setButton, and exitMessageBox
// takes the box off its parent before it tells the receiver. The time-out ends in the same exit.
// Creators set texts, commands, picture and time-out between create and show.
constexpr int kBoxZ = 500;
constexpr uint8_t kShade = 200;  // opacity of the darkened window
constexpr uint8_t kPanelOpacity = 120;
constexpr int kEditBoxLength = 30;  // characters
constexpr char kPanelPicture[] = "frame_256.png";

stage::Size windowSize() {
    return stage::Director::shared()->getWinSize();
}

}  // namespace

MyMessageBox* MyMessageBox::create(int buttons, bool withEdit) {
    return stage::createAutoreleased<MyMessageBox>(buttons, withEdit);
}

bool MyMessageBox::init(int buttons, bool withEdit) {
    if (!LayerColor::init(stage::Color4B{0, 0, 0, kShade})) return false;
    metrics = AppContext::sharedContext()->sharedAppUIDef();
    // Other counts are pulled into range, so 5 gives two buttons and -1 gives none.
    buttonCount = std::clamp(buttons, 0, 2);
    withEditBox = withEdit;
    setTouchEnabled(true);
    // Needs metrics, buttonCount and withEditBox, so it comes after them; it also fills titleRect,
    // which setTitle reads.
    makeLayout();
    setTitle(AppContext::sharedContext()->appTitle.c_str(), true);
    return true;
}

// The panel is larger with buttons; landscape panels are limited by the window height.
void MyMessageBox::addFrame() {
    stage::Size window = windowSize();
    double w = window.width, h = window.height;
    bool larger = buttonCount > 0;
    int width, height;
    // With buttons, an 800 x 480 window gives a panel 432 high and min(640, 480) = 480 wide; a 480
    // x 800 window gives 432 wide and 388 high, cut from 388.8. A square window takes the second
    // branch.
    if (h < w) {
        height = static_cast<int>(h * (larger ? 0.9 : 0.6));
        width = std::min(static_cast<int>(w * 0.8), static_cast<int>(h));
    } else {
        width = static_cast<int>(w * 0.9);
        height = static_cast<int>(width * (larger ? 0.9 : 0.6));
    }
    stage::Vec2 centre(window.width / 2, window.height / 2);
    if (MySpriteEx* panel = MySpriteEx::create(kPanelPicture)) {
        panel->setSize(width, height);
        panel->setOpacity(kPanelOpacity);
        panel->setPosition(centre);
        addChild(panel);
    }
    // The title bar is cut from the top of the panel, so the client centre drops by half its
    // height. With uiScale 1, a centre at y 240 and a height of 432, the title spans 386 to 456
    // and the client area 24 to 386.
    float titleHeight = metrics->uiScale * 70;
    float top = centre.y + static_cast<float>(height) / 2;
    titleRect = stage::Rect(centre.x, top - titleHeight / 2, static_cast<float>(width), titleHeight);
    clientRect = stage::Rect(centre.x, centre.y - titleHeight / 2, static_cast<float>(width),
                             static_cast<float>(height) - titleHeight);
}

void MyMessageBox::makeLayout() {
    addFrame();
    stage::Size window = windowSize();
    float buttonWidth = static_cast<float>(static_cast<int>(metrics->menuButtonWidth * 0.8));
    float buttonHeight = static_cast<float>(static_cast<int>(metrics->menuButtonHeight * 1.5));
    int fontSize = static_cast<int>(metrics->buttonFontSize * 0.8);
    const stage::Size& client = clientRect.size;
    // The message keeps its size and is only moved up: 1.2 button heights for a button row, 0.6
    // more for an edit box.
    float raise = (buttonCount > 0 ? 1.2f * buttonHeight : 0) + (withEditBox ? 0.6f * buttonHeight : 0);
    messageLabel = stage::LabelTTF::create(
        "", AppContext::sharedContext()->fontName, static_cast<float>(fontSize) * 0.9f,
        stage::Size(client.width * 0.9f, client.height * 0.9f), stage::TextAlignment::Center,
        stage::VerticalTextAlignment::Center);
    messageLabel->setPosition(clientRect.origin.x, clientRect.origin.y + raise);
    addChild(messageLabel);

    float rowY = clientRect.origin.y - client.height / 2 + 1.2f * buttonHeight;
    // Half a button width would make the two buttons touch in the middle; the spread goes a third
    // of the way from there to a quarter of the panel width. With 100 wide buttons on a 480 wide
    // panel it is 50 + (120 - 50) / 3, about 73, leaving a gap of about 47.
    float spread = buttonWidth / 2 + (client.width * 0.25f - buttonWidth / 2) / 3;
    float middle = window.width / 2;
    stage::Rect buttonRect(0, 0, buttonWidth, buttonHeight);
    const char* yes = AppContext::LOCALIZE_STRING("Yes", "YES");
    if (buttonCount == 1) firstButton = makeButton(yes, kFirstButton, buttonRect, fontSize, {middle, rowY});
    if (buttonCount == 2) {
        firstButton = makeButton(yes, kFirstButton, buttonRect, fontSize, {middle - spread, rowY});
        secondButton = makeButton(AppContext::LOCALIZE_STRING("No", "NO"), kSecondButton, buttonRect,
                                  fontSize, {middle + spread, rowY});
    }
    if (!withEditBox) return;
    float editWidth = std::min(2.0f * static_cast<float>(metrics->menuButtonWidth), client.width * 0.8f);
    editBox = stage::EditBox::create(stage::Size(editWidth, buttonHeight),
                                     stage::Scale9Sprite::create("textbox_bg.png"));
    editBox->setFontColor({255, 255, 255});
    editBox->setMaxLength(kEditBoxLength);
    editBox->setReturnType(stage::EditBox::ReturnType::Done);
    editBox->setAnchorPoint({0.5f, 0.5f});
    // Measured from the button row, which is computed even when the box has no buttons.
    editBox->setPosition(middle, rowY + 1.4f * buttonHeight);
    addChild(editBox);
}

MyButton* MyMessageBox::makeButton(const char* text, int code, stage::Rect rect, int fontSize,
                                   const stage::Vec2& at) {
    MyButton* button = MyButton::create();
    button->setButton(text, fontSize, rect, kPanelPicture, kPanelPicture, metrics->buttonTextColour, true,
                      false);
    // The button carries the box's own code, not the creator's command, so setButton can change
    // what is reported without touching the button's code.
    button->command = code;
    button->setTarget(this);
    button->setPosition(at);
    addChild(button);
    return button;
}

void MyMessageBox::setButton(int index, const char* text, int command) {
    MyButton* button = index == 0 ? firstButton : index == 1 ? secondButton : nullptr;
    // A button the box was not built with leaves its command at -1 as well.
    if (!button) return;
    button->setText(text);
    (index == 0 ? firstCommand : secondCommand) = command;
}

void MyMessageBox::setMessage(const char* text) {
    messageLabel->setString(text ? text : "");
}

void MyMessageBox::setTitle(const char* text, bool trueType) {
    // init has already made the title, so a later call changes only its text and trueType has no
    // effect.
    if (titleButton) {
        if (text) titleButton->setText(text);
        return;
    }
    titleButton = MyButton::createTitle(text, static_cast<int>(metrics->titleFontSize * 0.85), titleRect.size,
                                        trueType);
    titleButton->setPosition(titleRect.origin);
    addChild(titleButton);
}

void MyMessageBox::setPicture(const char* file) {
    if (!file) return;
    if (!picture) {
        picture = MySpriteEx::create(file);
        if (!picture) return;
        addChild(picture);
    } else if (!picture->changePicture(file)) {
        return;
    }
    stage::Size window = windowSize();
    picture->setPosition(window.width / 2, static_cast<float>(window.height * 0.6));
    // Fitted again after every change, because the scale depends on the size of the new picture.
    picture->fitToRect(stage::Rect(0, 0, window.width * 0.8f, window.height * 0.5f));
}

void MyMessageBox::setAutoTimeOut(int ms, int command) {
    timeOut = ms;
    timeOutCommand = command;
    // Setting a time-out again restarts the count from zero.
    elapsed = 0;
    if (ms > 0) {
        scheduleUpdate();
    } else {
        unscheduleUpdate();
    }
}

void MyMessageBox::setBackKey(bool show, int command) {
    if (!show) {
        if (backButton) backButton->removeFromParent();
        backButton = nullptr;
        return;
    }
    int code = command < 0 ? kBackArrow : command;
    if (!backButton) {
        backButton = MyButton::createBackKey(code);
        backButton->setTarget(this);
        addChild(backButton);
    }
    // Set on an existing arrow too, so a second call changes the command without adding another
    // arrow.
    backButton->command = code;
}

void MyMessageBox::show(stage::Node* parent, bool modeless) {
    if (!parent) return;
    // Must be set before addChild: joining the parent can lead to registerWithTouchDispatcher,
    // which reads it.
    nonModal = modeless;
    parent->addChild(this, kBoxZ);
}

// The box may be gone once exitMessageBox returns; the remaining tests read only the parameter, no
// member.
void MyMessageBox::playCommand(int command, int) {
    if (command == kFirstButton) exitMessageBox(firstCommand);
    if (command == kSecondButton) exitMessageBox(secondCommand);
    if (command == kBackArrow) exitMessageBox(-1);
}

// The box may hold its last reference through its parent, so it keeps itself alive until the
// receiver has been told.
void MyMessageBox::exitMessageBox(int command) {
    stage::RefPtr<MyMessageBox> self(this);
    unscheduleUpdate();
    removeFromParent();
    std::string text = editBox ? editBox->getText() : std::string();
    // A negative command closes silently and drops the typed text. Buttons without setButton do
    // this, as their commands start at -1.
    if (command < 0) return;
    AppContextDelegate* target = receiver ? receiver : AppContext::sharedContext()->commandTarget;
    if (!target) return;
    // Typed text makes two reports with the same command, playCommandEx and then playCommand; an
    // empty edit box makes only the second.
    if (!text.empty()) target->playCommandEx(command, text.c_str());
    target->playCommand(command, 0);
}

void MyMessageBox::update(float dt) {
    elapsed += dt;
    // The limit itself does not close the box: with 1000 ms and steps of 0.25 s, the fourth update
    // reaches exactly 1000 and the fifth closes it.
    if (elapsed * 1000 > static_cast<float>(timeOut)) exitMessageBox(timeOutCommand);
}

void MyMessageBox::registerWithTouchDispatcher() {
    if (!nonModal) stage::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

bool MyMessageBox::onTouchBegan(stage::Touch*) {
    // The position is not looked at, so a touch beside the panel is claimed too.
    return true;
}
