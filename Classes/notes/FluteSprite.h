// The flute's touch ripple: a ring that shrinks and fades after the touch, and a turning light.
#pragma once

#include "HitSpriteBase.h"

class MySpriteEx;
struct AppUIDefinition;

class FluteSprite : public HitSpriteBase {
public:
    static constexpr double kEndMs = 600;  // shrink after the touch ends, then it leaves
    static constexpr int kTurnMs = 4000;   // one turn of the light

    // A ripple, autoreleased, null on failure.
    static FluteSprite* create();

    void resetSprite() override;
    void hitSprite() override;
    void hitSpriteEnd() override;
    bool isHitEnd() override { return ended; }
    // Turns the light; after the end shrinks and fades the ring and leaves the parent at 600 ms.
    void updateDeltaTime(double seconds) override;
    bool init() override;

    bool isStarted() const { return started; }
    MySpriteEx* getCircle() const { return circle; }
    MySpriteEx* getSpinLight() const { return spinLight; }

private:
    bool started = false;                     // the touch began
    bool ended = false;                       // the touch ended
    MySpriteEx* circle = nullptr;             // the ring (child), null when missing
    MySpriteEx* spinLight = nullptr;          // the light (child), null when missing
    double elapsedMs = 0;                     // since hitSprite
    double endElapsedMs = 0;                  // since hitSpriteEnd
    AppUIDefinition* uiDefinition = nullptr;  // the ring's scale
};
