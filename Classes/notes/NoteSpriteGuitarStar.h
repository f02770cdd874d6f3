// The guitar's note: a star in a glow that slides along its string to the stop line, or falls in its column.
#pragma once

#include "NoteSpriteRing.h"

class NoteSpriteGuitarStar : public NoteSpriteRing {
public:
    // A new autoreleased note; null when its pictures cannot be loaded.
    static NoteSpriteGuitarStar* create();

protected:
    NoteSpriteGuitarStar();
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    void aimAtKeyboard(PianoKeyboard* keyboard, const stage::Rect& area) override;
};
