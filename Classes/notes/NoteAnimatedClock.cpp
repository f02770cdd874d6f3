// A ring of 40 dots that fills up over a countdown, then pulses with a stepping marker.
#include "NoteAnimatedClock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "stage/Sprite.h"
#include "stage/SpriteBatchNode.h"

namespace {

constexpr int kLitOpacity = 190;
constexpr int kDimOpacity = 20;
constexpr int kMarkerStepMs = 100;  // the black marker moves on this often
constexpr int kMarkerSpacing = 8;   // every eighth dot is a marker
constexpr int kPulseMs = 1500;      // period of the blue pulse
constexpr stage::Color3B kYellow{255, 255, 0};

// The dot picture and its size in points (before the UI scale) for the current instrument.
struct DotLook {
    const char* picture;  // file
    float width, height;  // points before the UI scale
};

DotLook dotLook() {
    switch (AppContext::sharedContext()->getInstrument()) {
        case 134:
            return {"red_star32.png", 12, 12};
        case 133:
        case 135:
        case 137:
        case 140:
            return {"blue_star32.png", 12, 12};
        default:
            return {"eq_block128.png", 24, 6};
    }
}

}  // namespace

NoteAnimatedClock* NoteAnimatedClock::create() {
    return stage::createAutoreleased<NoteAnimatedClock>();
}

bool NoteAnimatedClock::init() {
    if (!Layer::init()) return false;
    uiDefinition = AppContext::sharedContext()->sharedAppUIDef();
    fadeElapsedMs = 0;
    progress = 0;
    elapsedMs = 0;
    dotPositions.assign(kDotCount, stage::Vec2());
    DotLook look = dotLook();
    // Without a batch the list of dots stays empty. The loops over it then do nothing, while the
    // countdown and the fade still run.
    batch = stage::SpriteBatchNode::create(look.picture, kDotCount);
    if (batch) {
        addChild(batch);
        for (int i = 0; i < kDotCount; ++i) {
            stage::Sprite* dot = stage::Sprite::createWithTexture(batch->getTexture());
            const stage::Size& picture = dot->getContentSize();
            if (picture.width > 0 && picture.height > 0) {
                dot->setScaleX(look.width * uiDefinition->uiScale / picture.width);
                dot->setScaleY(look.height * uiDefinition->uiScale / picture.height);
            }
            dot->setOpacity(kDimOpacity);
            dot->setColor({255, 255, 255});
            batch->addChild(dot);
            dots.push_back(dot);
        }
    }
    scheduleUpdate();
    return true;
}

void NoteAnimatedClock::setPosition(const stage::Vec2& c) {
    centre = c;
    for (int i = 0; i < kDotCount; ++i) {
        // Dots stand 9 degrees apart, starting to the right of the centre. Dot 10 is at 90
        // degrees, straight above it at c.y + radius, with a rotation of -90.
        double angle = 2 * std::numbers::pi * i / kDotCount;
        dotPositions[i] = stage::Vec2(c.x + radius * static_cast<float>(std::cos(angle)),
                                      c.y + radius * static_cast<float>(std::sin(angle)));
        if (i < static_cast<int>(dots.size())) {
            dots[i]->setPosition(dotPositions[i]);
            dots[i]->setRotation(static_cast<float>(-i * 360 / kDotCount));
        }
    }
}

void NoteAnimatedClock::start(int countdown) {
    countdownMs = countdown;
    // Only the countdown restarts; a fade already under way goes on.
    elapsedMs = 0;
    progress = 0;
}

void NoteAnimatedClock::fadeRemove(bool remove) {
    // The first call wins: a later one neither restarts the fade nor changes whether the clock is
    // removed.
    if (fadeElapsedMs) return;
    fadeElapsedMs = 1;
    removeWhenFaded = remove;
}

void NoteAnimatedClock::update(float dt) {
    // A hidden clock stands still, so its countdown, lifetime and fade wait until it is shown
    // again.
    if (!isVisible()) return;
    int ms = static_cast<int>(dt * 1000);
    // The countdown doesn't advance during a fade, so the dots hold their last colours while they
    // dim.
    if (fadeElapsedMs) {
        fadeElapsedMs += ms;
        if (fadeElapsedMs > kFadeMs) {
            fadeElapsedMs = 0;
            if (removeWhenFaded) {
                removeFromParentAndCleanup(true);
                // The removal may have released the clock, so the dots must not be laid out after
                // it.
                return;
            }
        }
    } else {
        elapsedMs += ms;
        // The test for a positive countdown guards the division. With 2000 ms, progress at 500 ms
        // is 0.25, which lights dots 0 to 9.
        if (elapsedMs <= countdownMs && countdownMs > 0)
            progress = static_cast<float>(elapsedMs) / static_cast<float>(countdownMs);
        if (elapsedMs > kLifeMs) fadeRemove(true);
    }
    layoutDots();
}

stage::Color3B NoteAnimatedClock::pulseColour(int dot, int t) {
    // Five dots are black at a time, moving on by one every 100 ms. At t = 750 the step is 7, so
    // these are dots 7, 15, 23, 31 and 39.
    if (dot % kMarkerSpacing == (t / kMarkerStepMs) % kMarkerSpacing) return {0, 0, 0};
    // The swing falls from 0.5 to 0 at the middle of the period and rises again, so blue moves
    // between 127 and 255: yellowish at t = 0, white at t = 750.
    double swing = std::abs(static_cast<double>(t % kPulseMs - kPulseMs / 2) / kPulseMs);
    return {255, 255, static_cast<uint8_t>(255 * (1 - swing))};
}

void NoteAnimatedClock::layoutDots() {
    bool counting = elapsedMs <= countdownMs;
    int fadeOpacity = std::max(0, kLitOpacity - kLitOpacity * fadeElapsedMs / kFadeMs);
    for (int i = 0; i < static_cast<int>(dots.size()); ++i) {
        stage::Sprite* dot = dots[i];
        dot->setColor(kYellow);
        if (counting) {
            dot->setOpacity(static_cast<float>(i) < progress * kDotCount ? kLitOpacity : kDimOpacity);
        } else {
            // The time passed on is above 0, because this branch runs only after the countdown. It
            // changes the colour alone, so a dot keeps the opacity it had.
            dot->setColor(pulseColour(i, elapsedMs - countdownMs));
        }
        // This comes last so that the fade overrides the lit and dim values set above; halfway
        // through, every dot is at 95.
        if (fadeElapsedMs) dot->setOpacity(static_cast<uint8_t>(fadeOpacity));
    }
}
