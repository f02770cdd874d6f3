// The touch ripples the note managers keep in pools: the interface and its factory.
#pragma once

#include "stage/Layer.h"

class HitSpriteBase : public stage::Layer {
public:
    // Type 1 is the flute ripple; every other type a HitSprite. Autoreleased, null on failure.
    static HitSpriteBase* createHitSprite(int type);

    // Back to the look of a fresh ripple.
    virtual void resetSprite() {}
    // The touch began: the ring starts to grow.
    virtual void hitSprite() {}
    // The touch ended: the glow shrinks and the ripple leaves.
    virtual void hitSpriteEnd() {}
    // Whether the touch has ended.
    virtual bool isHitEnd() { return true; }
    // Advances the ripple by `seconds`.
    virtual void updateDeltaTime(double seconds) { (void)seconds; }
    // The layer's own initialisation.
    bool init() override { return Layer::init(); }
};
