// The base of the sprites a staff view steps each frame.
#pragma once

#include "stage/Layer.h"

class StaveSpriteBase : public stage::Layer {
public:
    // Advances the sprite by `seconds` of the staff's time.
    virtual void updateDeltaTime(double seconds) = 0;
};
