// The flute's held note: two half-circle ends joined by a bar as long as the note, with three pulsing
// stars and a fire while it sounds.
#pragma once

#include <array>

#include "NoteSpriteHeld.h"

class NoteSpriteFlute : public NoteSpriteHeld {
public:
    // A new autoreleased flute note; null when its pictures cannot be loaded.
    static NoteSpriteFlute* create();
    ~NoteSpriteFlute() override;
    bool init() override;

    void setNotePartsVisible(bool visible) override;
    void setNotePartsOpacity(int opacity) override;

    MySpriteEx* getBar() const { return bar; }
    stage::Sprite* getStar(int i) const { return stars[i]; }

protected:
    NoteSpriteFlute();
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    void colourByLength(bool longNote) override;
    void resetParts() override;
    void hitParts() override;
    void layoutParts(const stage::Vec2& point) override;
    void stepParts(int frameMs) override;
    void onFadeStart() override;

private:
    // The four half circles and the bar.
    std::array<stage::Sprite*, 5> bodyParts() const;

    stage::Sprite* innerUp = nullptr;    // inner half of the upper end, retained
    stage::Sprite* innerDown = nullptr;  // inner half of the lower end, retained
    stage::Sprite* outerUp = nullptr;    // outer half of the upper end, retained
    stage::Sprite* outerDown = nullptr;  // outer half of the lower end, retained
    MySpriteEx* bar = nullptr;           // the bar between the ends, retained
    stage::Sprite* stars[3] = {};        // pulsing stars while the note sounds, retained
    int starPhase = 0;                   // ms of the stars' pulse
    uint8_t starOpacity = 180;           // the stars' opacity of the pulse
    float starScale = 1;                 // the stars' scale of the pulse
    bool partsShown = true;              // the parts are visible (the bar also needs a tail)
};
