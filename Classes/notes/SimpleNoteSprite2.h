// The second flying note: a soft cyan note picture.
#pragma once

#include "FlyingNoteSprite.h"

class SimpleNoteSprite2 : public FlyingNoteSprite {
public:
    static SimpleNoteSprite2* create();
    // The picture at its start look; type 4.
    bool init() override;
    // Flies from `from`: w points in 250 ms, then h more until 3000 ms, along `angle` degrees.
    void fireMusicNote(const stage::Vec2& from, int w, int h, int angle);
};
