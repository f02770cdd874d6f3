// The small spin sprite a falling note carries as its drum effect and throws away when hit.
#include "NoteSpin.h"

#include "SpinSpriteEx.h"

void NoteSpin::attach(stage::Node* parent, const stage::Vec2& point, int size) {
    drop();
    sprite = SpinSpriteEx::create(point, size, 7);
    if (!sprite) return;
    sprite->retain();
    if (parent) parent->addChild(sprite, 3);
}

void NoteSpin::follow(const stage::Vec2& point) {
    if (sprite && sprite->getParent()) sprite->setPosition(point);
}

void NoteSpin::throwAway(bool hitByUser) {
    if (!sprite) return;
    if (hitByUser)
        sprite->fireNoteToEndMorePower();
    else
        sprite->fireNoteToEnd();
    sprite->release();
    sprite = nullptr;
}

void NoteSpin::drop() {
    if (!sprite) return;
    sprite->removeFromParentAndCleanup(true);
    sprite->release();
    sprite = nullptr;
}
