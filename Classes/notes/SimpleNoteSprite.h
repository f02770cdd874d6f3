// The flying note of the free-play and menu screens: a soft white note picture.
#pragma once

#include "FlyingNoteSprite.h"

class SimpleNoteSprite : public FlyingNoteSprite {
public:
    static SimpleNoteSprite* create();
    // The picture at its start look; type 2.
    bool init() override;
    // Flies from `from`: w points in 250 ms, then h more until 3000 ms, along `angle` degrees.
    void fireMusicNote(const stage::Vec2& from, int w, int h, int angle);
};
