// The base of the play scenes' overlay panels: frame, slides, buttons and the tap outside.
#include "OverlayPanel.h"

#include <algorithm>

#include "AppContext.h"
#include "AppContextDelegate.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MySpriteEx.h"
#include "SongItem.h"
#include "stage/Actions.h"
#include "stage/Director.h"
#include "stage/Touch.h"
#include "stage/TouchDispatcher.h"

namespace {

// Gives the panels drawn over a play scene their common look, slides and touch handling. A
// subclass calls initPanel first, because it stores the size and fetches the metrics that
// addButton reads, and then adds its frame and buttons. A touch is judged at both ends:
// onTouchBegan records whether it started outside, and onTouchEnded calls onTapOutside if it also
// ended there. sendToCommandTarget looks up the receiver in the shared context at the moment of
// sending.
constexpr float kSlideSeconds = 0.25f;
constexpr uint8_t kShade = 160;
constexpr uint8_t kFrameOpacity = 120;
constexpr char kFramePicture[] = "frame_256.png";

}  // namespace

bool OverlayPanel::initPanel(int w, int h) {
    width = w;
    height = h;
    if (!LayerColor::init(stage::Color4B{0, 0, 0, kShade})) return false;
    metrics = AppContext::sharedContext()->sharedAppUIDef();
    return true;
}

stage::Size OverlayPanel::addFrame(double landscapeHeight, double portraitHeight) {
    stage::Size window = stage::Director::shared()->getWinSize();
    int w = static_cast<int>(window.width), h = static_cast<int>(window.height);
    int frameWidth, frameHeight;
    // A square window takes the portrait branch. With 0.9 for both factors, a 1000 x 600 window
    // gives min(800, 600) = 600 wide and 540 high, while 600 x 1000 gives 540 wide and 486 high.
    if (w > h) {
        frameWidth = std::min(static_cast<int>(0.8 * w), h);
        frameHeight = static_cast<int>(landscapeHeight * h);
    } else {
        frameWidth = static_cast<int>(0.9 * w);
        frameHeight = static_cast<int>(portraitHeight * frameWidth);
    }
    if (MySpriteEx* frame = MySpriteEx::create(kFramePicture)) {
        frame->setSize(frameWidth, frameHeight);
        frame->setOpacity(kFrameOpacity);
        frame->setPosition(w / 2.0f, h / 2.0f);
        addChild(frame);
    }
    return stage::Size(static_cast<float>(frameWidth), static_cast<float>(frameHeight));
}

MyButton* OverlayPanel::addButton(const PanelButton& spec) {
    MyButton* button = MyButton::create();
    button->useTrueType = spec.trueType;
    if (spec.target) button->setTarget(spec.target);
    stage::Rect rect(0, 0, spec.size.width, spec.size.height);
    const stage::Color3B& colour = spec.titleColour ? metrics->titleColour : metrics->buttonTextColour;
    button->setButton(spec.text, spec.fontSize, rect, spec.picture, spec.picture, colour, spec.underline,
                      false);
    button->command = spec.command;
    button->setPosition(spec.at);
    addChild(button);
    return button;
}

// Length 18 still yields the full size, and each further byte takes off 1/32 of it, down to a
// floor of 0.4: base 32 at 20 bytes gives 30. Bytes are counted, so multi-byte characters shrink a
// title sooner.
int OverlayPanel::titleFontSize(int base, size_t length) {
    if (length <= 17) return base;
    int shrunk = static_cast<int>(base * (1 - (static_cast<double>(length) - 18) * 0.03125));
    return std::max(shrunk, static_cast<int>(base * 0.4));
}

// The pointer refers to the song's own string, so use it before the song or its title changes.
const char* OverlayPanel::currentSongTitle() {
    SongItem* song = AppContext::sharedContext()->currentSong;
    return song ? song->title.c_str() : "";
}

bool OverlayPanel::isHitInside(stage::Touch* touch) const {
    stage::Vec2 at = convertToNodeSpace(touch->getLocation());
    return at.x >= 0 && at.y >= 0 && at.x <= width && at.y <= height;
}

// The position at the time of the call becomes the end of the slide, so place the panel first;
// calling this in mid-slide would make the halfway point its home.
void OverlayPanel::moveInAnimation(int direction) {
    stopAllActions();
    stage::Vec2 home = getPosition();
    float windowWidth = stage::Director::shared()->getWinSize().width;
    setPosition(direction > 0 ? windowWidth + width : -static_cast<float>(width), home.y);
    runAction(stage::MoveTo::create(kSlideSeconds, home));
}

// The panel is removed when the slide ends, so callers must not rely on their pointer afterwards.
void OverlayPanel::moveOutAnimationAndDelete(int direction) {
    stopAllActions();
    float windowWidth = stage::Director::shared()->getWinSize().width;
    stage::Vec2 away(direction > 0 ? windowWidth + width : -static_cast<float>(width), getPosition().y);
    runAction(stage::Sequence::create(
        {stage::MoveTo::create(kSlideSeconds, away), stage::CallFunc::create([this] { OnEndAnimation(); })}));
}

void OverlayPanel::OnEndAnimation() {
    removeFromParentAndCleanup(true);
}

void OverlayPanel::registerWithTouchDispatcher() {
    stage::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

bool OverlayPanel::onTouchBegan(stage::Touch* touch) {
    outsideTouch = !isHitInside(touch);
    // A modal panel also claims touches that begin inside, but outsideTouch stays false for them,
    // so onTouchEnded ignores them.
    return outsideTouch || modal;
}

void OverlayPanel::onTouchEnded(stage::Touch* touch) {
    bool tapOutside = outsideTouch && !isHitInside(touch);
    outsideTouch = false;
    if (tapOutside) onTapOutside();
}

void OverlayPanel::onTouchCancelled(stage::Touch* touch) {
    (void)touch;
}

void OverlayPanel::sendToCommandTarget(int command) {
    if (AppContextDelegate* target = AppContext::sharedContext()->commandTarget)
        target->playCommand(command, 0);
}
