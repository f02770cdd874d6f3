// The note burst: a cyan bubble that widens quickly and is gone in 650 ms.
#pragma once

#include "FlyingNoteSprite.h"

class NoteVisualSprite : public FlyingNoteSprite {
public:
    static NoteVisualSprite* create();
    // The picture at its start look; type 3.
    bool init() override;
    // Flies from `from`: w points in 600 ms, then h more until 650 ms (the last int is not used).
    void fireNote(const stage::Vec2& from, int w, int h, int angle, int unused);
};
