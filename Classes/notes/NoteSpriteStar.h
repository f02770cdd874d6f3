// The star of free play and playback: falls in its column, or rises onto its key when a keyboard is shown;
// it shows no beam and no fire.
#pragma once

#include "NoteSpriteHeld.h"

class NoteSpriteStar : public NoteSpriteHeld {
public:
    // A new autoreleased star note; null when its pictures cannot be loaded.
    static NoteSpriteStar* create();
    ~NoteSpriteStar() override;
    bool init() override;

    void setNotePartsOpacity(int opacity) override;
    void startFire() override;

    MySpriteEx* getHead() const { return head; }

protected:
    NoteSpriteStar();
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    void aimAtKeyboard(PianoKeyboard* keyboard, const stage::Rect& area) override;
    void colourByLength(bool longNote) override;
    void resetParts() override;
    void hitParts() override;
    void showBeamLook() override;
    void turnParts(float degrees) override;
    int rateRestOpacity() const override { return 0; }

private:
    MySpriteEx* head = nullptr;  // the star, retained
};
