// The held note of the other flute-style instruments: a star head in a ring, with a fire and, for long
// notes, a countdown clock while it sounds.
#pragma once

#include "NoteSpriteHeld.h"

class NoteAnimatedClock;

class NoteSpriteFluteCircle : public NoteSpriteHeld {
public:
    // A new autoreleased note; null when its pictures cannot be loaded.
    static NoteSpriteFluteCircle* create();
    ~NoteSpriteFluteCircle() override;
    bool init() override;

    void setNotePartsOpacity(int opacity) override;

    MySpriteEx* getHead() const { return head; }
    NoteAnimatedClock* getClock() const { return clock; }

protected:
    NoteSpriteFluteCircle();
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    void colourByLength(bool longNote) override;
    void resetParts() override;
    void hitParts() override;
    void releaseParts() override;
    void layoutParts(const stage::Vec2& point) override;
    void showBeamLook() override;

private:
    MySpriteEx* head = nullptr;          // the star, retained
    stage::Sprite* ring = nullptr;       // the ring around it, retained
    NoteAnimatedClock* clock = nullptr;  // countdown of a long note, retained while shown, or null
};
