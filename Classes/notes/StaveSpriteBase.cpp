// The base of the sprites a staff view steps each frame.
#include "StaveSpriteBase.h"

// Sprites with nothing of their own to advance may call up to this.
void StaveSpriteBase::updateDeltaTime(double) {}
