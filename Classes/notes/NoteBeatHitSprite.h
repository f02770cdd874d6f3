// The flash of a touched string, pad or hole: a picture that grows and fades, then leaves.
#pragma once

#include "stage/Layer.h"

namespace stage {
class Sprite;
}

class NoteBeatHitSprite : public stage::Layer {
public:
    float growX = 1.5f;  // extra width at the end of the flash, in base widths
    float growY = 1.5f;  // extra height at the end of the flash, in base heights

    // A flash of `picture`, hidden until fired, autoreleased.
    static NoteBeatHitSprite* create(const char* picture);
    using Layer::init;
    bool init(const char* picture);

    // Fits the picture to w wide keeping its shape (h 0), else stretches it to w x h.
    void setSize(float w, float h);
    // Shows the flash for ms.
    void fireBeatHitNote(int ms);
    // Grows and fades the flash; past its time it leaves the parent.
    void update(float dt) override;

    stage::Sprite* getSprite() const { return sprite; }
    int getElapsedMs() const { return elapsedMs; }
    int getDurationMs() const { return durationMs; }

private:
    stage::Sprite* sprite = nullptr;  // the flash picture (child), or null
    float baseScaleX = 1;             // scale of the picture at the start
    float baseScaleY = 1;             // scale of the picture at the start
    int durationMs = 0;               // flash length; 0 until fired
    int elapsedMs = 0;                // since fired
};
