// The touch ripples the note managers keep in pools.
#include "HitSpriteBase.h"

#include "FluteSprite.h"
#include "HitSprite.h"

HitSpriteBase* HitSpriteBase::createHitSprite(int type) {
    if (type == 1) return FluteSprite::create();
    return HitSprite::create();
}
