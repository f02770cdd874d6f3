// The touch ripples the note managers keep in pools.
#include "HitSpriteBase.h"

#include "HitSprite.h"

// The flute ripple (type 1) arrives with the flute-hole keyboard; until then no caller asks for it.
HitSpriteBase* HitSpriteBase::createHitSprite(int type) {
    if (type == 1) return nullptr;
    return HitSprite::create();
}
