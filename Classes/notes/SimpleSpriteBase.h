// The pooled status texts, flying notes and bursts: the interface and its factory.
#pragma once

#include "stage/Layer.h"

class SimpleSpriteBase : public stage::Layer {
public:
    // 1 status text, 2 flying note, 3 burst, 4 second flying note; other types null. Autoreleased.
    static SimpleSpriteBase* initSpriteWithType(int type);

    // Advances the animation by `seconds` while in use.
    virtual void updateDeltaTime(double seconds) = 0;
    // The animation is over: free for reuse.
    virtual void displayComplete() { inUse = 0; }

    bool isInUse() const { return inUse != 0; }
    int getType() const { return type; }
    double getElapsedMs() const { return elapsed; }

protected:
    unsigned char inUse = 0;  // fired and not yet complete
    int type = 0;             // factory type
    double elapsed = 0;       // ms since fired
};
