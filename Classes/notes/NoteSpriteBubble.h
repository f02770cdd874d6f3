// The plain falling note: a yellow (melody) or green ball in a bubble, falling in its column or over its key.
#pragma once

#include "NoteSpriteSingle.h"

class NoteSpriteBubble : public NoteSpriteSingle {
public:
    // A new autoreleased bubble note; null when its pictures cannot be loaded.
    static NoteSpriteBubble* create();
    bool init() override;

protected:
    NoteSpriteBubble();
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    void aimAtKeyboard(PianoKeyboard* keyboard, const stage::Rect& area) override;
    void resetLook() override;
    void showBeamLook() override;
    float afterHitGrowth(float x) const override;
    void hitLook() override;
};
