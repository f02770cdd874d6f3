// What the ring notes (circle, guitar star, fly) share: a ring in a turning glow of the instrument's colour
// and a key effect on the hit.
#pragma once

#include "NoteSpriteSingle.h"

class NoteSpriteRing : public NoteSpriteSingle {
public:
    bool init() override;

protected:
    // `circleLook`: parts transparent until the beam, which shows the glow half lit.
    NoteSpriteRing(const Style& style, bool circleLook) : NoteSpriteSingle(style), circleLook(circleLook) {}

    // The note slides in from the left edge along its string to the keyboard's stop line.
    void aimAlongString(PianoKeyboard* keyboard);
    void resetLook() override;
    void showBeamLook() override;
    float afterHitGrowth(float x) const override;
    void hitLook() override;
    void stepParts(int frameMs) override;

    bool circleLook;  // the circle's opacities rather than the stars'
};
