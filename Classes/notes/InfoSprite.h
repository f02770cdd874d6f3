// The fading status text: a label that drifts 20 points down, grows and fades over its time.
#pragma once

#include "SimpleSpriteBase.h"

namespace stage {
class LabelTTF;
}

class InfoSprite : public SimpleSpriteBase {
public:
    static constexpr long kShortestMs = 200;
    static constexpr long kLongestMs = 10000;

    static InfoSprite* create();
    // An empty label in the context's font at the info size; 800 ms.
    bool init() override;

    // Shows `text` at (x, y) for ms (clamped to 200..10000).
    void displayInfo(const char* text, float x, float y, long ms);
    void updateDeltaTime(double seconds) override;
    // Leaves the parent and is free again.
    void displayComplete() override;

    stage::LabelTTF* getLabel() const { return label; }
    int getDurationMs() const { return duration; }

private:
    stage::LabelTTF* label = nullptr;  // child
    int duration = 800;                // ms
    stage::Vec2 startPoint;            // where the text shows
    stage::Vec2 endPoint;              // 20 points below the start
};
