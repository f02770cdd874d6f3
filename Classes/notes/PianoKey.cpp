// One key, pad, string or hole of the on-screen instrument: its picture, zones, hit test and press.
#include "PianoKey.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "NoteBeatHitSprite.h"
#include "PianoKeyDelegate.h"
#include "stage/Sprite.h"
#include "stage/SpriteFrameCache.h"
#include "stage/TextureCache.h"

namespace {

// Draws one playable key through a child sprite, tests whether and where a point touches it, and
// turns presses into delegate calls and a changed look. The pictures are chosen first and the
// sprite is then scaled to the key, because the scale divides by the picture's own size. Hit tests
// combine the stored size with the sprite's current position, anchor and rotation. Presses and
// releases meet in displayKeyPress, and the per-frame update sends a timed press back through it
// as a silent release.
const char* const kDefaultPictures[4] = {"white_up.png", "white_down.png", "black_up.png", "black_down.png"};
constexpr float kStringThickness = 16;  // drawn thickness of a string without sheet frames, unscaled
constexpr int kFlashMs = 500;           // life of the hit flash

float uiScale() {
    return AppContext::sharedContext()->sharedAppUIDef()->uiScale;
}

}  // namespace

PianoKey* PianoKey::create(const stage::Rect& rect, bool isBlack, const char* whiteUp, const char* whiteDown,
                           const char* blackUp, const char* blackDown, bool useFrames, int keyStyle) {
    auto* key = new PianoKey();
    // Set before initWithFrame, because the sizing done there reads the style to decide how thick
    // a string is drawn.
    key->keyStyle = keyStyle;
    if (!key->initWithFrame(rect, isBlack, whiteUp, whiteDown, blackUp, blackDown, useFrames)) {
        delete key;
        return nullptr;
    }
    key->autorelease();
    return key;
}

PianoKey::~PianoKey() {
    if (sprite) sprite->release();
}

bool PianoKey::initWithFrame(const stage::Rect& rect, bool black, const char* whiteUp, const char* whiteDown,
                             const char* blackUp, const char* blackDown, bool frames) {
    if (!Layer::init()) return false;
    sprite = stage::Sprite::create();
    // This extra reference, dropped in the destructor, keeps the pointer valid even if the sprite
    // leaves the child list.
    sprite->retain();
    addChild(sprite);
    // setKeyTexture picks the white or black pair from this flag, so it has to be stored first.
    isBlack = black;
    setKeyTexture(whiteUp, whiteDown, blackUp, blackDown, frames);
    if (rect.size.width > 0 && rect.size.height > 0) setKeyRect(rect);
    scheduleUpdate();
    return true;
}

void PianoKey::setKeyTexture(const char* whiteUp, const char* whiteDown, const char* blackUp,
                             const char* blackDown, bool frames) {
    const char* given[4] = {whiteUp, whiteDown, blackUp, blackDown};
    for (int i = 0; i < 4; ++i) pictures[i] = given[i] ? given[i] : kDefaultPictures[i];
    useFrames = frames;
    upPicture = &pictures[isBlack ? 2 : 0];
    downPicture = &pictures[isBlack ? 3 : 1];
    // With one name for both states a picture change would show nothing, so the press changes the
    // colour instead.
    tintOnPress = *upPicture == *downPicture;
    showPicture(*upPicture);
}

void PianoKey::showPicture(const std::string& name) {
    if (useFrames) {
        // A frame name that is not found leaves the current picture in place.
        if (stage::SpriteFrame* frame = stage::SpriteFrameCache::shared()->getSpriteFrameByName(name))
            sprite->setDisplayFrame(frame);
        return;
    }
    if (stage::Texture2D* texture = stage::TextureCache::shared()->addImage(name)) {
        sprite->setTexture(texture);
        // The new texture is shown whole. The scale is left alone, so a picture of another size
        // needs setKeyRect again to fit the key.
        sprite->setTextureRect(stage::Rect(stage::Vec2(), texture->getContentSize()));
    }
}

void PianoKey::setKeyRect(const stage::Rect& rect) {
    keyRect = rect;
    const stage::Size& picture = sprite->getContentSize();
    // Without a picture size there is nothing to divide by. keyRect is already stored by now, so
    // hit tests work while the scale stays as it was.
    if (picture.width <= 0 || picture.height <= 0) return;
    stage::Size drawn = rect.size;
    // Just the drawing gets thin. keyRect keeps the full width, so a string answers touches across
    // its whole band; at a UI scale of 2 it is drawn 32 wide.
    if (!useFrames && keyStyle == 1) drawn.width = kStringThickness * uiScale();
    if (!useFrames && keyStyle == 2) drawn.height = kStringThickness * uiScale();
    sprite->setScaleX(drawn.width / picture.width);
    sprite->setScaleY(drawn.height / picture.height);
}

void PianoKey::setKeyPosition(const stage::Vec2& at) {
    position = at;
    sprite->setPosition(at);
}

void PianoKey::setPosition(const stage::Vec2& at) {
    setKeyPosition(at);
}

void PianoKey::setKeyOpacity(uint8_t opacity) {
    sprite->setOpacity(opacity);
}

void PianoKey::setKeyAnchorPoint(const stage::Vec2& anchor) {
    sprite->setAnchorPoint(anchor);
}

void PianoKey::setKeyRotation(float degrees) {
    sprite->setRotation(degrees);
}

void PianoKey::setKeySkewY(float degrees) {
    sprite->setSkewY(degrees);
}

void PianoKey::setKeyColor(const stage::Color3B& colour) {
    sprite->setColor(colour);
}

stage::Vec2 PianoKey::getKeyPosition() const {
    return sprite->getPosition();
}

float PianoKey::getKeyScaleX() const {
    return sprite->getScaleX();
}

float PianoKey::getKeyScaleY() const {
    return sprite->getScaleY();
}

void PianoKey::setKeyDivideArray(const float* widths, const int* notes, int count, int vertical) {
    // Limits the loop to the fixed arrays; the notes array must hold at least this many entries,
    // while null widths are stored as zeros.
    zoneCount = std::clamp(count, 0, kMaxZones);
    for (int i = 0; i < zoneCount; ++i) {
        zoneWidths[i] = widths ? widths[i] : 0;
        zoneNotes[i] = notes[i];
    }
    zonesVertical = vertical;
}

stage::Rect PianoKey::getRect() const {
    const int width = getActualWidth();
    const int height = getActualHeight();
    const stage::Vec2& anchor = sprite->getAnchorPoint();
    stage::Vec2 at = sprite->getPosition();
    // The anchor tells which part of the key lies at the sprite's position: a 40 by 100 key at
    // (200, 300) with anchor (0.5, 0.5) covers x 180 to 220 and y 250 to 350.
    return stage::Rect(at.x - width * anchor.x, at.y - height * anchor.y, width, height);
}

// With y pointing up, positive degrees turn counterclockwise: at 90, an offset of (1, 0) becomes
// (0, 1). Sprite rotation is clockwise, so passing it unchanged undoes the key's turn and passing
// its negative applies it.
stage::Vec2 PianoKey::rotateAboutSprite(const stage::Vec2& point, float degrees) const {
    if (degrees == 0) return point;
    const double radians = degrees * std::numbers::pi / 180;
    const stage::Vec2 centre = sprite->getPosition();
    const double dx = point.x - centre.x, dy = point.y - centre.y;
    return stage::Vec2(static_cast<float>(centre.x + dx * std::cos(radians) - dy * std::sin(radians)),
                       static_cast<float>(centre.y + dx * std::sin(radians) + dy * std::cos(radians)));
}

bool PianoKey::isHitSpriteByRect(const stage::Vec2& point) const {
    return getRect().containsPoint(rotateAboutSprite(point, sprite->getRotation()));
}

stage::Vec2 PianoKey::getKeyCenterPoint() const {
    const stage::Rect rect = getRect();
    stage::Vec2 centre(rect.origin.x + rect.size.width / 2,
                       rect.origin.y + rect.size.height / (isBlack ? 2 : 4));
    return rotateAboutSprite(centre, -sprite->getRotation());
}

int PianoKey::getNoteByPoint(const stage::Vec2& point) const {
    if (zoneCount < 2) return getNote();
    const stage::Vec2 at = rotateAboutSprite(point, sprite->getRotation());
    const stage::Rect rect = getRect();
    const bool vertical = zonesVertical != 0;
    const float along = vertical ? at.y : at.x;
    const int origin = static_cast<int>(vertical ? rect.origin.y : rect.origin.x);
    // Zones have equal whole sizes and the remainder belongs to none: a key 100 wide with 8 zones
    // gets 12 each, so an offset of 30 is zone 2 and an offset of 97 gives index 8, which is
    // rejected below.
    const int zoneSize = static_cast<int>((vertical ? rect.size.height : rect.size.width) / zoneCount);
    if (zoneSize <= 0) return -1;  // a key narrower than its zones has no zone to hit
    const int index = static_cast<int>((along - origin) / zoneSize);
    if (index < 0 || index >= zoneCount || zoneNotes[index] < 1) return -1;
    return zoneNotes[index] + noteBase * 12;
}

bool PianoKey::isIncludeNote(int n) const {
    if (zoneCount < 2) return n == getNote();
    for (int i = 0; i < zoneCount; ++i)
        if (zoneNotes[i] >= 1 && zoneNotes[i] + noteBase * 12 == n) return true;
    return false;
}

stage::Vec2 PianoKey::getNotePosition(int n) const {
    if (zoneCount < 2) return position;
    for (int i = zoneCount - 1; i >= 0; --i) {
        if (zoneNotes[i] != n) continue;
        const stage::Rect rect = getRect();
        const bool vertical = zonesVertical != 0;
        const int origin = static_cast<int>(vertical ? rect.origin.y : rect.origin.x);
        const int zoneSize = static_cast<int>((vertical ? rect.size.height : rect.size.width) / zoneCount);
        const float along = origin + zoneSize * (i + 0.5f);
        return vertical ? stage::Vec2(position.x, along) : stage::Vec2(along, position.y);
    }
    return stage::Vec2();
}

void PianoKey::showState(bool down) {
    if (tintOnPress)
        sprite->setColor(down ? pressedColour : normalColour);
    else
        showPicture(down ? *downPicture : *upPicture);
}

void PianoKey::displayKeyPress(bool down, bool notify, int hold, int pressNote) {
    // Restarting the count before anything else means that pressing a key already down extends its
    // hold, without a second report or flash.
    holdMs = hold;
    heldMs = 0;
    if (!down) {
        // Checking pressed first keeps a release of a key that is already up from reaching the
        // delegate.
        if (pressed && notify && delegate) delegate->pianoKeyUp(getNote());
        pressed = false;
        showState(false);
        return;
    }
    if (!pressed) {
        if (notify && delegate && pressNote >= 0)
            delegate->pianoKeyDown(pressNote == 0 ? getNote() : pressNote);
        if (showHitEffect) addHitFlash();
    }
    showState(true);
    pressed = true;
}

void PianoKey::addHitFlash() {
    const float thickness = kStringThickness * uiScale();
    NoteBeatHitSprite* flash = nullptr;
    if (keyStyle == 1) {
        flash = NoteBeatHitSprite::create("string_256x32_hit-v.png");
        flash->setSize(thickness, keyRect.size.height);
        flash->growX = 3.5f;
    } else if (keyStyle == 2) {
        flash = NoteBeatHitSprite::create("string_256x32_hit.png");
        flash->setSize(keyRect.size.width, thickness);
        flash->growY = 3.5f;
    } else {
        flash = NoteBeatHitSprite::create("bubble_64.png");
        flash->setSize(keyRect.size.width, 0);
    }
    flash->setPosition(sprite->getPosition());
    addChild(flash);
    flash->fireBeatHitNote(kFlashMs);
}

void PianoKey::update(float dt) {
    if (!pressed || holdMs <= 0) return;
    heldMs += static_cast<int>(dt * 1000);
    // Passing notify as false keeps a self-release silent; it also sets holdMs back to 0, which
    // stops the counting.
    if (heldMs > holdMs) displayKeyPress(false, false, 0, 0);
}

void PianoKey::setTintColours(const stage::Color3B& normal, const stage::Color3B& down) {
    normalColour = normal;
    pressedColour = down;
    // Applies the new tint at once to the state now shown, so a key held down keeps its pressed
    // colour.
    showState(pressed);
}
