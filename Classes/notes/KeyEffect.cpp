// The glow that marks a pressed key or a sounding note.
#include "KeyEffect.h"

#include <cmath>
#include <cstdio>

#include "AppContext.h"
#include "MyMessageBox.h"
#include "NoteAnimatedClock.h"
#include "stage/Director.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"

namespace {

constexpr int kLitOpacity = 200;
constexpr int kSpinTurnMs = 4000;   // one turn of the star
constexpr int kBeamSwingMs = 1000;  // one swing of the beam's height
constexpr float kGlowWidth = 2.6f;  // glow width in radii
constexpr int kClockCountdownMs = 2000;
constexpr float kClockRadius = 2.5f;  // clock ring radius in radii

// A child sprite of `picture` at opacity 0, or null when the picture is missing.
stage::Sprite* addPicture(stage::Node* parent, const char* picture, const stage::Vec2& anchor) {
    stage::Sprite* sprite = stage::Sprite::create(picture);
    if (!sprite) return nullptr;
    sprite->setOpacity(0);
    sprite->setAnchorPoint(anchor);
    parent->addChild(sprite);
    return sprite;
}

// Scales a sprite to `width` x `height` points; a sprite without a picture size stays as it is.
void sizeSprite(stage::Sprite* sprite, float width, float height) {
    if (!sprite) return;
    const stage::Size& picture = sprite->getContentSize();
    // The picture size is the divisor below, so an empty one has to stop here.
    if (picture.width <= 0 || picture.height <= 0) return;
    sprite->setScaleX(width / picture.width);
    sprite->setScaleY(height / picture.height);
}

// Scales a sprite evenly to `width` points.
void fitSprite(stage::Sprite* sprite, float width) {
    if (!sprite || sprite->getContentSize().width <= 0) return;
    sprite->setScale(width / sprite->getContentSize().width);
}

// The diagnostic box of a broken call: a lit effect that would never leave its parent.
void showAssertBox(int line) {
    stage::Scene* scene = stage::Director::shared()->getRunningScene();
    if (!scene) return;
    char text[256];
    std::snprintf(text, sizeof text, "%s function:%s line:%d", "jni/../../Classes/KeyEffect", "startEffect",
                  line);
    MyMessageBox* box = MyMessageBox::create(1, false);
    box->setTitle("Assert error", true);
    box->setMessage(text);
    box->setButton(0, AppContext::LOCALIZE_STRING("OK", "OK"), -1);
    box->show(scene, false);
}

}  // namespace

KeyEffect* KeyEffect::create(int diameter, int kind) {
    auto* effect = new KeyEffect();
    // The kind is stored before init, which picks the pictures by it, and the radius is set after
    // init, because setRadius scales pictures that must already exist. The halving is
    // whole-number: a diameter of 65 gives a radius of 32. Until autorelease is called the effect
    // belongs to this function, hence the plain delete on failure.
    effect->kind = kind;
    if (!effect->init()) {
        delete effect;
        return nullptr;
    }
    effect->setRadius(static_cast<float>(diameter / 2));
    effect->autorelease();
    return effect;
}

bool KeyEffect::init() {
    if (!Layer::init()) return false;
    elapsedMs = 0;
    autoRemove = false;
    fadeMs = kDefaultFadeMs;
    fadeElapsedMs = 0;
    if (kind == kBeam) {
        // Anchored at the middle of its bottom edge, the beam keeps its foot on the position while
        // layoutSpin changes its height.
        beamSprite = addPicture(this, "lighting_up.png", {0.5f, 0});
    } else if (kind == kClock) {
        // The radius is still 0 here, so the ring gets its real size only from the setRadius call
        // in create.
        addClock();
    } else {
        starSprite = addPicture(this, starPicture(), {0.5f, 0.5f});
        glowSprite = addPicture(this, "great128.png", {0.5f, 0.5f});
    }
    scheduleUpdate();
    return true;
}

const char* KeyEffect::starPicture() {
    switch (AppContext::sharedContext()->getInstrument()) {
        case 26:
            return "red_star32.png";
        case 133:
            return "purple_star32.png";
        case 108:
            return "yellow_star32.png";
        case 46:
            return "green_star32.png";
        default:
            return "blue_star32.png";
    }
}

NoteAnimatedClock* KeyEffect::getClock() const {
    // The held reference keeps the clock valid after it has removed itself, so its parent can
    // still be asked for. A clock with another parent or none counts as gone.
    return clock && clock->getParent() == this ? clock.get() : nullptr;
}

void KeyEffect::startEffect(int duration, int fade, bool remove) {
    // The box only reports the call; the effect is lit all the same.
    if (duration > 0 && !remove) showAssertBox(69);
    durationMs = duration;
    autoRemove = remove;
    // Set for a duration of 0 too, but update counts only positive durations, so such an effect
    // stays lit until endEffect.
    running = 1;
    elapsedMs = 0;
    // Any value but 0 keeps the spin going, so it starts at 1.
    spinElapsedMs = 1;
    // Clearing this cancels a fade still under way, so a new press returns to full light.
    fadeElapsedMs = 0;
    fadeMs = fade > 0 ? fade : kDefaultFadeMs;
    setPicturesOpacity(kLitOpacity);
    // A clock that has left (ended, or faded out after its 15 s) is made again for the new press.
    if (kind == kClock && !getClock()) addClock();
    // The ring counts down its own 2000 ms whatever the effect's duration. The other kinds have no
    // clock and skip this.
    if (NoteAnimatedClock* ring = getClock()) ring->start(kClockCountdownMs);
}

void KeyEffect::addClock() {
    clock = NoteAnimatedClock::create();
    addChild(clock.get());
    clock->setRadius(kClockRadius * radius);
    // The position comes after the radius because the clock works out its dot positions from the
    // radius when it is placed.
    clock->setPosition(position);
}

void KeyEffect::endEffect() {
    // As with the spin, 0 means off, so the fade starts at 1.
    fadeElapsedMs = 1;
    if (NoteAnimatedClock* ring = getClock()) ring->fadeRemove(true);
    // The old ring stays a child while it fades. With the reference dropped, getClock answers null
    // and the next startEffect builds a fresh ring beside it.
    clock = nullptr;
}

void KeyEffect::setRadius(float r) {
    radius = r;
    effectRect = stage::Rect(position, stage::Size(2 * r, 2 * r));
    fitSprite(starSprite, 2 * r);
    fitSprite(glowSprite, kGlowWidth * r);
    // This even scaling is only the beam's first size; while the spin runs, layoutSpin sets width
    // and height again on each update.
    fitSprite(beamSprite, static_cast<float>(static_cast<int>(2 * r)));
    if (NoteAnimatedClock* ring = getClock()) {
        ring->setRadius(kClockRadius * r);
        ring->setPosition(position);
    }
}

void KeyEffect::setPositioin(const stage::Vec2& p) {
    position = p;
    effectRect.origin = p;
    for (stage::Sprite* sprite : {starSprite, glowSprite, beamSprite})
        if (sprite) sprite->setPosition(p);
    if (NoteAnimatedClock* ring = getClock()) ring->setPosition(p);
}

stage::Rect KeyEffect::getRect() const {
    // The side is cut to whole points. With radius 32, the layer at (100, 100) and an anchor of
    // (0.5, 0.5), the side is 64 and the origin (68, 68).
    float side = static_cast<float>(static_cast<int>(2 * radius));
    const stage::Vec2& anchor = getAnchorPoint();
    return stage::Rect(getPosition().x - anchor.x * side, getPosition().y - anchor.y * side, side, side);
}

int KeyEffect::getActualWidth() const {
    return static_cast<int>(getContentSize().width * getScaleX());
}

int KeyEffect::getActualHeight() const {
    return static_cast<int>(getContentSize().height * getScaleY());
}

void KeyEffect::setPicturesOpacity(int opacity) {
    for (stage::Sprite* sprite : {starSprite, glowSprite, beamSprite})
        if (sprite) sprite->setOpacity(static_cast<uint8_t>(opacity));
}

void KeyEffect::update(float dt) {
    // The fraction is dropped on each frame: at 60 frames a second a frame counts as 16 ms, so a
    // 500 ms fade takes 32 frames, about 533 ms.
    int ms = static_cast<int>(dt * 1000);
    // A clock that faded out on its own has left; it is only let go here.
    if (clock && clock->getParent() != this) clock = nullptr;
    if (running && durationMs > 0) {
        elapsedMs += ms;
        if (elapsedMs > durationMs) {
            running = 0;
            // The fade begun here already takes its first step in the same update, just below.
            endEffect();
        }
    }
    // A true answer means the effect has left its parent and may have been released, so no member
    // may be touched after it.
    if (fadeElapsedMs && stepFade(ms)) return;
    if (spinElapsedMs) {
        spinElapsedMs += ms;
        layoutSpin();
    }
}

bool KeyEffect::stepFade(int ms) {
    fadeElapsedMs += ms;
    if (fadeElapsedMs < fadeMs) {
        // Multiplying before dividing keeps the whole-number result exact enough: 250 of 500 ms
        // gives 200 - 100 = 100.
        setPicturesOpacity(kLitOpacity - kLitOpacity * fadeElapsedMs / fadeMs);
        return false;
    }
    setPicturesOpacity(0);
    // Both counters go back to 0 before the removal, so an effect that stays on its parent is dark
    // and idle until the next startEffect.
    fadeElapsedMs = 0;
    spinElapsedMs = 0;
    if (!autoRemove) return false;
    removeFromParentAndCleanup(true);
    return true;
}

void KeyEffect::layoutSpin() {
    // The remainder restarts the turn every 4000 ms; at 1000 ms the angle is 90 degrees.
    float degrees = static_cast<float>((spinElapsedMs % kSpinTurnMs) * 360 / kSpinTurnMs);
    if (starSprite) starSprite->setRotation(degrees);
    if (glowSprite) glowSprite->setRotation(degrees);
    if (!beamSprite) return;
    // The swing runs from 0.5 at the start of each second to 0 in its middle and back, so the
    // height factor below moves between 1 and 0.75. With radius 32 the beam is 192 points high at
    // 0 ms, 168 at 250 and 144 at 500.
    double swing =
        std::abs(static_cast<double>(spinElapsedMs % kBeamSwingMs - kBeamSwingMs / 2) / kBeamSwingMs);
    int width = static_cast<int>(2 * radius);
    int height = static_cast<int>(2 * radius * 3 * (0.75 + 0.5 * swing));
    sizeSprite(beamSprite, static_cast<float>(width), static_cast<float>(height));
}
