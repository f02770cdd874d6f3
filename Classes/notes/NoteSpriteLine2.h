// A beat line falling through the lanes.
#pragma once

#include "stage/Layer.h"
#include "stage/Ref.h"

class MySpriteEx;

class NoteSpriteLine2 : public stage::Layer {
public:
    int time = 0;  // ms of the beat

    // A line, autoreleased; null when its picture cannot be made.
    static NoteSpriteLine2* create();

    bool init() override;
    // Sizes the line's picture.
    virtual void setDisplaySize(int width, int height);
    // Moves the line's centre.
    virtual void setPosition2(const stage::Vec2& point);
    // The line's centre.
    virtual stage::Vec2 getPosition2() const { return position2; }
    // The picture's opacity, truncated into 0 to 255.
    void setOpacity2(float opacity);
    // Makes the "lighting_h.png" picture.
    virtual bool initSprite();
    // The picture, for tests and the manager.
    MySpriteEx* getSprite() const { return sprite.get(); }

private:
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);
    NoteSpriteLine2() = default;

    stage::RefPtr<MySpriteEx> sprite;  // the line's picture
    stage::Vec2 position2;             // the line's centre
    int displayWidth = 0;              // picture width
    int displayHeight = 0;             // picture height
};
