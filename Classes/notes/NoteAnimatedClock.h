// A ring of 40 dots that fills up over a countdown, then pulses with a stepping marker.
#pragma once

#include <vector>

#include "stage/Layer.h"

namespace stage {
class Sprite;
class SpriteBatchNode;
}  // namespace stage

struct AppUIDefinition;

// The layer stays at its parent's origin; setPosition places the ring's centre.
class NoteAnimatedClock : public stage::Layer {
public:
    static constexpr int kDotCount = 40;
    static constexpr int kFadeMs = 500;
    static constexpr int kLifeMs = 15000;  // past this the clock fades out and leaves

    // A clock of the current instrument's dots, its update running, autoreleased.
    static NoteAnimatedClock* create();
    bool init() override;

    // Radius of the ring; the dots move when the centre is next set.
    void setRadius(float r) { radius = r; }
    float getRadius() const { return radius; }
    // Places the ring around c (the layer itself does not move).
    void setPosition(const stage::Vec2& c) override;
    using Layer::setPosition;
    const stage::Vec2& getCentre() const { return centre; }
    // Restarts the count with a countdown of ms.
    void start(int countdownMs);
    // Fades out (unless already fading); `remove`: leave the parent when faded.
    void fadeRemove(bool remove);
    // Advances the count or the fade in whole milliseconds and lays the dots out.
    void update(float dt) override;

    const std::vector<stage::Sprite*>& getDots() const { return dots; }
    float getProgress() const { return progress; }
    int getElapsedMs() const { return elapsedMs; }
    int getCountdownMs() const { return countdownMs; }
    bool isFading() const { return fadeElapsedMs != 0; }
    // Whether the fade leaves the parent at its end.
    bool isRemoveWhenFaded() const { return removeWhenFaded; }

private:
    // Tints and lights the dots for the current count or fade.
    void layoutDots();
    // One dot's colour after the countdown, t ms past it.
    static stage::Color3B pulseColour(int dot, int t);

    stage::SpriteBatchNode* batch = nullptr;  // child holding the dots, or null without the picture
    std::vector<stage::Sprite*> dots;         // children of batch
    stage::Vec2 centre;                       // ring centre
    int fadeElapsedMs = 0;                    // 0 when not fading
    int countdownMs = 0;                      // set by start
    float radius = 0;                         // ring radius
    float progress = 0;                       // share of the countdown done, 0 to 1
    int elapsedMs = 0;                        // since start
    std::vector<stage::Vec2> dotPositions;    // where each dot stands
    AppUIDefinition* uiDefinition = nullptr;  // shared screen metrics
    bool removeWhenFaded = false;             // leave the parent when the fade ends
};
