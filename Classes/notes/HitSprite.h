// The touch ripple: a ring that grows and fades under the finger, and a glow that shrinks away when
// the finger lifts.
#pragma once

#include "HitSpriteBase.h"

namespace stage {
class Touch;
}  // namespace stage

class MySpriteEx;
struct AppUIDefinition;

class HitSprite : public HitSpriteBase {
public:
    static constexpr double kRingMs = 500;  // ring growth and fade
    static constexpr double kEndMs = 200;   // glow shrink after the touch ends

    stage::Touch* boundTouch = nullptr;  // the touch the ripple follows (set by the manager), or null
    double startStamp = 0;               // process time in ms when fired (set by the manager)

    // A ripple of the fifth note picture, autoreleased, null on failure.
    static HitSprite* create();
    bool init() override;

    void resetSprite() override;
    void hitSprite() override;
    void hitSpriteEnd() override;
    bool isHitEnd() override { return endFlag != 0; }
    // Grows the ring, and after the end shrinks the glow; leaves the parent 200 ms after the end.
    void updateDeltaTime(double seconds) override;

    bool isHit() const { return hitFlag != 0; }
    double getElapsedMs() const { return elapsedMs; }
    double getEndElapsedMs() const { return endElapsedMs; }
    MySpriteEx* getRingSprite() const { return ringSprite; }
    MySpriteEx* getGlowSprite() const { return glowSprite; }
    double getBaseScale() const { return ringBaseScale; }

private:
    // Ring scale and opacity for the elapsed time.
    void layoutRing();
    // Glow scale for the time since the end; leaves the parent at 200 ms.
    void layoutEnd();

    unsigned char hitFlag = 0;                // the touch is on
    unsigned char endFlag = 0;                // the touch has ended
    MySpriteEx* glowSprite = nullptr;         // child, or null without the picture
    MySpriteEx* ringSprite = nullptr;         // child, or null without the picture
    double elapsedMs = 0;                     // since hitSprite
    double endElapsedMs = 0;                  // since hitSpriteEnd
    double ringBaseScale = 0;                 // hitSpriteScale
    double glowBaseScale = 0;                 // hitSpriteScale
    AppUIDefinition* uiDefinition = nullptr;  // shared screen metrics
};
