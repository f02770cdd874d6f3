// The harp's note: a ring that waits on its string's key and only grows, or falls in its column.
#pragma once

#include "NoteSpriteRing.h"

class NoteSpriteCircle : public NoteSpriteRing {
public:
    // A new autoreleased note; null when its pictures cannot be loaded.
    static NoteSpriteCircle* create();

protected:
    NoteSpriteCircle();
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    void aimAtKeyboard(PianoKeyboard* keyboard, const stage::Rect& area) override;
};
