// The block over the one-octave keyboard: falls from the top of the window to the stop line, turns red
// just before it is due, and on the hit lights its key; it burns a fire only on flute-style instruments.
#pragma once

#include "NoteSpriteHeld.h"

class NoteSpriteBlock : public NoteSpriteHeld {
public:
    // A new autoreleased block note; null when its pictures cannot be loaded.
    static NoteSpriteBlock* create();
    ~NoteSpriteBlock() override;
    bool init() override;
    // Notes the instrument's style, then places the block.
    bool initSprite(float tick, const stage::Rect& area, PianoKeyboard* keyboard,
                    const stage::Vec2& point) override;

    void setNotePartsOpacity(int opacity) override;

    MySpriteEx* getHead() const { return head; }
    KeyEffect* getKeyEffect() const { return keyEffect; }
    bool isWarned() const { return warned; }

protected:
    NoteSpriteBlock();
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    void aimAtKeyboard(PianoKeyboard* keyboard, const stage::Rect& area) override;
    void colourByLength(bool longNote) override;
    void resetParts() override;
    void hitParts() override;
    void releaseParts() override;
    void stepParts(int frameMs) override;
    bool relayoutWhileHeld() const override { return fluteStyle; }
    void fadeParts(int elapsed, int length) override;
    int fadeLength() const override { return fluteStyle ? 500 : 600; }
    int restOpacity() const override { return 255; }
    int rateRestOpacity() const override { return 255; }
    stage::Color3B rateColour() const override { return {255, 255, 255}; }
    void onApproach(float remain) override;

private:
    // The head turns red: the note is due.
    void showHitWarning();

    MySpriteEx* head = nullptr;      // the block, retained
    MySpriteEx* ring = nullptr;      // the glow over it, retained
    int ringElapsed = 0;             // ms that turn the glow
    bool warned = false;             // the head has turned red
    KeyEffect* keyEffect = nullptr;  // the key's light while held (flute-style), a child, or null
    bool fluteStyle = false;         // the instrument at placement sustains its notes
};
