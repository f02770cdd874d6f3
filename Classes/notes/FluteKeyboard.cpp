// A multi-touch flute of sixteen finger holes.
#include "FluteKeyboard.h"

#include <cstdio>

#include "FluteKey.h"
#include "MySpriteEx.h"
#include "stage/Actions.h"
#include "stage/LabelTTF.h"
#include "stage/Touch.h"

namespace {

// Builds a flute body with two rows of holes and turns touches into presses and releases.
// setKeyboardRectEx must come first: it creates the holes but leaves them unplaced until a layout
// call sends them to their rows through layoutRows. Touch points are converted to the layer's
// space, matched to a hole by findKeyAt and passed to that hole's displayKeyPress, which reports
// the change. Presses by note and owner work on the same holes but stay silent. The build also
// sets whiteCount, from which each layout works out its columns.
constexpr float kKeyStepDelay = 0.02f;  // fly-in delay per hole
constexpr float kFlyTime = 0.3f;        // fly-in and fade-in time
constexpr stage::Color3B kBodyTint{255, 255, 128};
constexpr uint8_t kBodyOpacity = 150;
constexpr int kLabelBox = 30;  // the label rectangle's side

}  // namespace

FluteKeyboard* FluteKeyboard::create() {
    return stage::createAutoreleased<FluteKeyboard>();
}

bool FluteKeyboard::init() {
    if (!Layer::init()) return false;
    // Created before any build, because setDelegate and the searches walk the array without a null
    // check.
    keys = std::make_unique<stage::RefArray<FluteKey>>();
    setTouchEnabled(true);
    return true;
}

void FluteKeyboard::setDelegate(PianoKeyDelegate* receiver) {
    // Kept as well as handed on, so holes built later receive it too.
    delegate = receiver;
    for (FluteKey* key : *keys) key->setDelegate(receiver);
}

MySpriteEx* FluteKeyboard::addPicture(const char* name, const stage::Vec2& at) {
    MySpriteEx* picture = MySpriteEx::create(name);
    if (!picture) return nullptr;
    picture->setPosition(at);
    addChild(picture);
    return picture;
}

// Can be called again: the children, the hole array and the picture pointers are all replaced. The
// layout toggle is not reset.
void FluteKeyboard::setKeyboardRectEx(const stage::Rect& rect, const stage::Vec2& mirror, int, int centre) {
    keyboardRect = rect;
    centreNote = centre;
    mirrorPoint = mirror;
    // Holes still flying in from an earlier build stop with their actions.
    removeAllChildrenWithCleanup(true);
    keys = std::make_unique<stage::RefArray<FluteKey>>();
    const int w = static_cast<int>(rect.size.width);
    const int h = static_cast<int>(rect.size.height);
    const int y = static_cast<int>(rect.origin.y);
    background = addPicture("flute_bg.png", stage::Vec2(w / 2.0f, y));
    float scaleY = 1;
    if (background) {
        background->setSize(w, h);
        background->setOpacity(kBodyOpacity);
        background->setColor(kBodyTint);
        // The scale that fits the body's height also sizes the strip and the holes, so they stay
        // in proportion: 0.5 gives holes 64 across. Without a body it stays 1 and the holes are
        // 128 across.
        scaleY = background->getScaleY();
    }
    strip = addPicture("flute_strip.png", stage::Vec2(0.1f * w, y));
    if (strip && background) {
        strip->setScaleX(background->getScaleX());
        strip->setScaleY(scaleY);
    }
    const int diameter = static_cast<int>(128 * scaleY);
    whiteCount = 0;
    for (int note = kLowNote; note <= kHighNote; ++note) {
        if (FluteKey::isBlackKeyByNote(note)) continue;
        FluteKey* key = FluteKey::create(diameter, false);
        if (!key) continue;
        key->setNote(note);
        key->setDelegate(delegate);
        keys->add(key);
        addChild(key, kKeyZ);
        ++whiteCount;
        // Notes 72, 84 and 96 get labels, left at (0, 0) until layoutRows finds them by tag and
        // moves them.
        if (note % 12 == 0) addLabel(note, 0, 0, stage::Rect(0, 0, kLabelBox, kLabelBox));
    }
    blackCount = static_cast<int>(keys->count()) - whiteCount;
}

void FluteKeyboard::addLabel(int note, float x, float y, const stage::Rect&) {
    char text[16];
    // Note 72 gives C4, since 72 / 12 - 2 = 4.
    std::snprintf(text, sizeof text, "C%d", note / 12 - 2);
    stage::LabelTTF* label = stage::LabelTTF::create(text, "", keyboardRect.size.width * 14 / 800);
    if (!label) return;
    label->setTag(note);
    label->setPosition(x, y - 10);
    label->setColor({0, 0, 0});
    addChild(label, kLabelZ);
}

void FluteKeyboard::setLabelPosition(int note, const stage::Vec2& at, float rotation,
                                     const stage::Vec2& anchor) {
    stage::Node* label = getChildByTag(note);
    if (!label) return;
    label->setPosition(at);
    label->setRotation(rotation);
    label->setAnchorPoint(anchor);
}

// Only this call flips the toggle; calling either layout directly leaves it alone.
void FluteKeyboard::switchLayoutEx(const stage::Vec2& from) {
    if (layoutToggle) {
        doAnimationLayoutEx1(from, true);
    } else {
        doAnimationLayoutEx2(from, true);
    }
    layoutToggle = !layoutToggle;
}

void FluteKeyboard::doAnimationLayoutEx1(const stage::Vec2& from, bool fromPoint) {
    layoutRows(-static_cast<int>(keyboardRect.origin.y), from, fromPoint);
}

void FluteKeyboard::doAnimationLayoutEx2(const stage::Vec2& from, bool fromPoint) {
    const int y = static_cast<int>(keyboardRect.origin.y);
    // Reflects the first row about the mirror line: mirror y 100 and row y 60 give 2 * 100 - 60 =
    // 140.
    layoutRows(static_cast<int>(2 * mirrorPoint.y - y), from, fromPoint);
}

void FluteKeyboard::layoutRows(int lowerY, const stage::Vec2& from, bool fromPoint) {
    // No holes before setKeyboardRectEx: nothing to place (and no row width to divide).
    if (whiteCount == 0) return;
    const int w = static_cast<int>(keyboardRect.size.width);
    const int y = static_cast<int>(keyboardRect.origin.y);
    const int s = static_cast<int>(0.8 * w);
    const int n = whiteCount;
    if (background) background->setPosition(w / 2.0f, lowerY);
    if (strip) strip->setPosition(0.1f * w, lowerY);
    int j = 0;
    int index = 0;
    for (FluteKey* key : *keys) {
        const bool firstRow = j < n / 2;
        const int column = firstRow ? j : j - n / 2;
        // With 16 holes and a width of 800, s is 640: column 0 lands at x 160, column 1 at 160 + 1
        // * 640 * 2 / 16 = 240 and column 7 at 720. The first eight holes take row y, the rest
        // lowerY.
        const stage::Vec2 to(static_cast<int>(0.2 * w + (column * s * 2) / n), firstRow ? y : lowerY);
        if (!key->isBlackKey()) ++j;
        // An earlier flight still running would go on moving the hole, so it is stopped before the
        // new one starts.
        key->stopAllActions();
        key->setPosition(fromPoint ? from : to);
        key->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
        key->setRotation(0);
        key->setSkewX(0);
        key->setSkewY(0);
        key->setOpacity(0);
        // The delays stagger the holes: the sixteenth waits 15 * 0.02 = 0.3 s and lands at 0.6 s.
        // Without fromPoint the hole already stands at its target and just fades in.
        key->runAction(stage::Sequence::create(
            {stage::DelayTime::create(index * kKeyStepDelay),
             stage::Spawn::create({stage::FadeIn::create(kFlyTime), stage::MoveTo::create(kFlyTime, to)})}));
        ++index;
        // The label goes straight to the target without waiting for its hole to arrive.
        if (key->getNote() % 12 == 0)
            setLabelPosition(key->getNote(),
                             stage::Vec2(to.x, static_cast<int>(to.y - key->getActualHeight() / 4)), 0,
                             stage::Vec2(0.5f, 0.5f));
    }
}

FluteKey* FluteKeyboard::getKeyByNote(int note) const {
    for (FluteKey* key : *keys)
        if (key->getNote() == note) return key;
    return nullptr;
}

stage::Vec2 FluteKeyboard::getKeyLocatonByNote(int note) const {
    return getKeyPositionByNote(note);
}

// During a flight this is the hole's current point, not its target.
stage::Vec2 FluteKeyboard::getKeyPositionByNote(int note) const {
    FluteKey* key = getKeyByNote(note);
    return key ? key->getPosition() : stage::Vec2();
}

stage::Vec2 FluteKeyboard::getKeyCenterPosByNote(int note) const {
    FluteKey* key = getKeyByNote(note);
    return key ? key->getKeyCenterPoint() : stage::Vec2();
}

void FluteKeyboard::pressKeyDown(int note) {
    for (FluteKey* key : *keys) key->displayKeyPress(key->getNote() == note, true, 0);
}

// The owner is replaced even when the hole is already down: if owner 1 holds it and owner 2
// presses it, a releaseKeyByNote from 1 no longer matches, while one from 2 does.
void FluteKeyboard::pressKeyByNote(int note, int owner, int holdMs) {
    FluteKey* first = nullptr;
    for (FluteKey* key : *keys) {
        if (key->getNote() != note) continue;
        key->setOwner(owner);
        if (!first && !key->isPressed()) first = key;
    }
    if (first) first->displayKeyPress(true, false, holdMs);
}

void FluteKeyboard::releaseKeyByNote(int note, int owner) {
    for (FluteKey* key : *keys) {
        if (key->getNote() != note || key->getOwner() != owner || !key->isPressed()) continue;
        key->displayKeyPress(false, false, 0);
        return;
    }
}

void FluteKeyboard::releaseAllKeys() {
    for (FluteKey* key : *keys) key->displayKeyPress(false, true, 0);
}

FluteKey* FluteKeyboard::findKeyAt(const stage::Vec2& point, KeyState state) const {
    for (bool black : {true, false}) {
        for (FluteKey* key : *keys) {
            if (key->isBlackKey() != black || !key->isHitSpriteByRect(point)) continue;
            // A hole in the wrong state does not end the search, so another hole overlapping the
            // point can still match.
            if (state == KeyState::any || key->isPressed() == (state == KeyState::down)) return key;
        }
    }
    return nullptr;
}

void FluteKeyboard::pressKeyByPoint(const stage::Vec2& point) {
    if (FluteKey* key = findKeyAt(point, KeyState::up)) key->displayKeyPress(true, true, 0);
}

void FluteKeyboard::releaseKeyByPoint(const stage::Vec2& point) {
    if (FluteKey* key = findKeyAt(point, KeyState::down)) key->displayKeyPress(false, true, 0);
}

bool FluteKeyboard::isSameKeyInPoint(const stage::Vec2& a, const stage::Vec2& b) const {
    // Two misses compare null with null and count as the same.
    return findKeyAt(a, KeyState::any) == findKeyAt(b, KeyState::any);
}

void FluteKeyboard::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    for (stage::Touch* touch : touches) pressKeyByPoint(convertToNodeSpace(touch->getLocation()));
}

void FluteKeyboard::onTouchesMoved(const std::vector<stage::Touch*>& touches) {
    for (stage::Touch* touch : touches) {
        const stage::Vec2 at = convertToNodeSpace(touch->getLocation());
        const stage::Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
        if (isSameKeyInPoint(at, before)) continue;
        // The old hole is released before the new one is pressed, so on a slide the delegate hears
        // the up before the down.
        releaseKeyByPoint(before);
        pressKeyByPoint(at);
    }
}

void FluteKeyboard::onTouchesEnded(const std::vector<stage::Touch*>& touches) {
    // Looks under the previous point, as a move does for the hole it leaves.
    for (stage::Touch* touch : touches) releaseKeyByPoint(convertToNodeSpace(touch->getPreviousLocation()));
}

void FluteKeyboard::onTouchesCancelled(const std::vector<stage::Touch*>& touches) {
    onTouchesEnded(touches);
}
