// A beat line falling through the lanes.
#include "NoteSpriteLine2.h"

#include "MySpriteEx.h"

// A line, autoreleased; null when its picture cannot be made.
NoteSpriteLine2* NoteSpriteLine2::create() {
    return stage::createAutoreleased<NoteSpriteLine2>();
}

// The layer and its picture.
bool NoteSpriteLine2::init() {
    return stage::Layer::init() && initSprite();
}

// Makes the "lighting_h.png" picture.
bool NoteSpriteLine2::initSprite() {
    sprite = MySpriteEx::create("lighting_h.png");
    if (!sprite) return false;
    addChild(sprite.get());
    return true;
}

// Sizes the line's picture.
void NoteSpriteLine2::setDisplaySize(int width, int height) {
    displayWidth = width;
    displayHeight = height;
    sprite->setSize(width, height);
}

// Moves the line's centre.
void NoteSpriteLine2::setPosition2(const stage::Vec2& point) {
    position2 = point;
    sprite->setPosition(point);
}

// The picture's opacity, truncated into 0 to 255.
void NoteSpriteLine2::setOpacity2(float opacity) {
    sprite->setOpacity(uint8_t(opacity < 0 ? 0 : opacity > 255 ? 255 : opacity));
}
