// A note picture flying out from a point along an angle: quickly over a first distance, then slowly
// over a further one, fading and scaling on the way. Its subclasses give the picture and timings.
#pragma once

#include <string>

#include "SimpleSpriteBase.h"

namespace stage {
class Sprite;
}

class FlyingNoteSprite : public SimpleSpriteBase {
public:
    // What tells the three flying sprites apart.
    struct Look {
        std::string picture;  // picture file
        int firstPhaseMs;     // T1: time over the first distance
        int totalMs;          // T: the whole flight
        int startOpacity;     // at the start
        int opacityDrop;      // lost by the end
        float startScale;     // at the start
        float endScale;       // at the end
        bool tinted;          // coloured (0, 255, 255), else left white
    };

    // Advances the flight; past T the sprite completes.
    void updateDeltaTime(double seconds) override;
    // Leaves the parent (no cleanup) and is free again.
    void displayComplete() override;

    stage::Sprite* getSprite() const { return sprite; }
    int getFirstPhaseMs() const { return firstPhaseMs; }
    int getTotalMs() const { return totalMs; }
    // Distance flown after ms: w over T1, then h over T - T1, truncated.
    int distanceAt(double ms) const;

protected:
    // Builds the picture of `look` for the factory type.
    bool initWithLook(int factoryType, const Look& look);
    // Starts a flight from `from`: w then h points along `angle` degrees.
    void fire(const stage::Vec2& from, int w, int h, int angle);

private:
    // Places, fades and scales the picture for the elapsed time.
    void layout();

    stage::Sprite* sprite = nullptr;  // child, or null without the picture
    int firstPhaseMs = 0;             // T1
    int totalMs = 0;                  // T
    stage::Vec2 startPoint;           // where the flight starts
    int firstDistance = 0;            // w
    int furtherDistance = 0;          // h
    int angle = 0;                    // degrees
    float startScale = 1;             // at the start
    float endScale = 1;               // at the end
    int startOpacity = 0;             // at the start
    int opacityDrop = 0;              // lost by the end
};
