// The duel lobby.
#include "MultiplayerStartLayer.h"

#include <algorithm>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MyGameCenter.h"
#include "MySpriteEx.h"
#include "stage/Director.h"

namespace {

constexpr char kFrame[] = "frame_256.png";
constexpr char kDefaultIcon[] = "music_piano.png";

}  // namespace

MultiplayerStartLayer* MultiplayerStartLayer::create(int type) {
    return stage::createAutoreleased<MultiplayerStartLayer>(type);
}

// The steps depend on each other: addFrame needs the metrics and sets clientRect, addButton needs
// the button size, and refreshPlayer needs the finished buttons.
bool MultiplayerStartLayer::init(int lobbyType) {
    if (!Layer::init()) return false;
    type = lobbyType;
    ui = AppContext::sharedContext()->sharedAppUIDef();
    addFrame();
    float s = ui->uiScale;
    int d = static_cast<int>(0.85f * ui->titleFontSize);
    int e = static_cast<int>(120 * s), f = static_cast<int>(0.6f * e);
    // The origin of clientRect is its centre, not a corner, so half the height is added to reach
    // the upper edge.
    int cx = static_cast<int>(clientRect.origin.x);
    int yi = static_cast<int>(clientRect.origin.y + clientRect.size.height / 2 - f);
    int yn = yi - f - d / 2;
    buttonWidth = static_cast<float>(static_cast<int>(180 * s));
    buttonHeight = 1.5f * d;
    // Player 0 stands left of the centre and player 1 right. At scale 1 the 120 px pictures are 72
    // px off the centre, which leaves 24 px between them.
    for (size_t i = 0; i < 2; ++i) {
        float x = static_cast<float>(i == 0 ? cx - f : cx + f);
        // A picture that fails to load leaves a null entry, which setPlayer checks for.
        if ((icons[i] = MySpriteEx::create(kDefaultIcon))) {
            icons[i]->setSize(e, e);
            icons[i]->setPosition(x, static_cast<float>(yi));
            addChild(icons[i], 1);
        }
        int font = i == 0 ? static_cast<int>(0.9f * d) : d;
        // The names are buttons without a picture, and playCommand does nothing for -1, so they
        // act as labels.
        names[i] = addButton("", font, nullptr, stage::Vec2(x, static_cast<float>(yn)), -1);
    }
    // Invite takes the very place of the second name; refreshPlayer shows one and hides the other.
    inviteButton = addButton(AppContext::LOCALIZE_STRING("Invite", "Invite"), d, kFrame,
                             stage::Vec2(static_cast<float>(cx + f), static_cast<float>(yn)), 119);
    playButton = addButton(AppContext::LOCALIZE_STRING("PLAY", "PLAY"), d, kFrame,
                           stage::Vec2(static_cast<float>(cx), yn - 2.5f * d), 14);
    refreshPlayer();
    return true;
}

void MultiplayerStartLayer::addFrame() {
    stage::Size window = stage::Director::shared()->getWinSize();
    float w = window.width, h = window.height, s = ui->uiScale;
    float frameWidth, frameHeight;
    // A 1000 x 600 window gives a 600 x 480 frame, the width being capped at the window's height.
    // A 600 x 1000 window gives 540 x 432.
    if (w > h) {
        frameWidth = std::min(h, static_cast<float>(static_cast<int>(0.8f * w)));
        frameHeight = static_cast<float>(static_cast<int>(0.8f * h));
    } else {
        frameWidth = static_cast<float>(static_cast<int>(0.9f * w));
        frameHeight = static_cast<float>(static_cast<int>(0.8f * frameWidth));
    }
    if (MySpriteEx* frame = MySpriteEx::create(kFrame)) {
        frame->setSize(static_cast<int>(frameWidth), static_cast<int>(frameHeight));
        frame->setOpacity(120);
        frame->setPosition(w / 2, h / 2);
        addChild(frame);
    }
    float strip = 70 * s;
    // Both rectangles hold their centre as origin. With window height 600, frame height 480 and a
    // 70 px strip, the title is centred at 505 and the client area at 265 with height 410, so they
    // meet at 470.
    titleRect = stage::Rect(w / 2, h / 2 + (frameHeight - strip) / 2, frameWidth, strip);
    clientRect = stage::Rect(w / 2, h / 2 - strip / 2, frameWidth, frameHeight - strip);
    MyButton* title = MyButton::create();
    stage::Rect size(0, 0, frameWidth, static_cast<float>(ui->titleBarHeight));
    title->setButton(AppContext::LOCALIZE_STRING("MultiPlayer", "MultiPlayer"), ui->titleFontSize, size,
                     nullptr, nullptr, ui->titleColour, false, false);
    title->setPosition(w / 2, static_cast<float>(static_cast<int>(titleRect.origin.y)));
    addChild(title, 1);
}

MyButton* MultiplayerStartLayer::addButton(const char* text, int fontSize, const char* picture,
                                           const stage::Vec2& at, int command) {
    MyButton* button = MyButton::create();
    button->setTarget(this);
    // The size comes from the members that init sets, so they must be filled before the first
    // call.
    stage::Rect size(0, 0, buttonWidth, buttonHeight);
    button->setButton(text, fontSize, size, picture, picture, ui->buttonTextColour, false, false);
    button->command = command;
    button->setPosition(at);
    addChild(button, 1);
    return button;
}

void MultiplayerStartLayer::setPlayer(int index, const char* name, int instrument) {
    if (index != 0 && index != 1) return;
    size_t i = static_cast<size_t>(index);
    names[i]->setText(name ? name : "");
    const char* icon = AppContext::getInstrumentIcon(instrument);
    // The picture changes only if the instrument has an icon and it loads; otherwise the old one
    // stays. The size is then set again to keep the new picture at the common side length.
    if (icon && icons[i] && icons[i]->changePicture(icon)) {
        int e = static_cast<int>(120 * ui->uiScale);
        icons[i]->setSize(e, e);
    }
}

// This reads the match state once, so it has to be called again when a match starts or ends.
// During a match it overwrites whatever name setPlayer gave player 1.
void MultiplayerStartLayer::refreshPlayer() {
    bool match = AppContext::sharedContext()->sharedGameCenter()->isMatchStarted();
    inviteButton->setVisible(!match);
    names[1]->setVisible(match);
    if (match) names[1]->setText("HERO");
}

void MultiplayerStartLayer::playCommand(int command, int param) {
    // Play is left to the delegate and does nothing without one.
    if (command == 14 && delegate) delegate->playCommand(command, param);
    if (command != 119) return;
    MyGameCenter* center = AppContext::sharedContext()->sharedGameCenter();
    // An invitation needs a signed-in player. Otherwise this press only starts the sign-in, and
    // the match setup is not continued from here.
    if (center->isLocalPlayerAuthenticated())
        center->setupMultiplayerGame();
    else
        center->authenticateLocalPlayer();
}
