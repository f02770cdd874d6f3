// A star note placed exactly on its path each frame (no speed correction), with a wider touch radius.
#pragma once

#include "NoteSpriteRing.h"

class NoteSpriteFly : public NoteSpriteRing {
public:
    // A new autoreleased note; null when its pictures cannot be loaded.
    static NoteSpriteFly* create();

protected:
    NoteSpriteFly();
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    void aimAtKeyboard(PianoKeyboard* keyboard, const stage::Rect& area) override;
    void approach(float dt, float remain) override;
    float afterHitGrowth(float x) const override;
};
