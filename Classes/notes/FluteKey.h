// One finger hole of the flute keyboard: the hole picture, a star and a glow that spin while it is
// pressed and fade when it is let go.
#pragma once

#include "stage/Layer.h"

class MySpriteEx;
class PianoKeyDelegate;

class FluteKey : public stage::Layer {
public:
    static constexpr int kFadeMs = 500;          // highlight fade after a release
    static constexpr int kSpinMs = 4000;         // one turn of the highlight
    static constexpr uint8_t kLitOpacity = 200;  // highlight while pressed

    // A hole `diameter` across (radius: the diameter halved); autoreleased, null on failure.
    static FluteKey* create(int diameter, bool black);
    using Layer::init;
    bool init(int diameter, bool black);
    // Whether a note is a sharp.
    static bool isBlackKeyByNote(int note);

    // The hole's rectangle becomes 2r square at `position`; the pictures fit it (the glow 3r).
    void setRadius(int radius);
    // Where the pictures stand inside the key.
    void setPositioin(const stage::Vec2& at);
    const stage::Vec2& getPositioin() const { return position; }
    // The key's square around its node position (by its anchor).
    stage::Rect getRect() const;
    // Whether a point of the keyboard's space lies on the hole (turned with the key).
    bool isHitSpriteByRect(const stage::Vec2& point) const;
    // The point a note aims at: a quarter up a natural hole, the middle of a sharp.
    stage::Vec2 getKeyCenterPoint() const;
    // Lit while pressed, fading once released.
    void setTextureWithHightlight(bool lit);
    // Presses or releases; `notify` tells the delegate of a change; `holdMs` > 0 lets go by itself.
    void displayKeyPress(bool down, bool notify, int holdMs);
    // Forwards to the hole: a fade run on the key shows on its picture.
    void setOpacity(uint8_t opacity) override;
    // Hold, fade and spin.
    void update(float dt) override;
    int getActualWidth() const;
    int getActualHeight() const;

    void setNote(int value) { note = value; }
    int getNote() const { return note; }
    void setOwner(int value) { owner = value; }
    int getOwner() const { return owner; }
    bool isBlackKey() const { return isBlack; }
    bool isPressed() const { return pressed; }
    void setDelegate(PianoKeyDelegate* receiver) { delegate = receiver; }
    MySpriteEx* getHole() const { return hole; }
    MySpriteEx* getStar() const { return star; }
    MySpriteEx* getGlow() const { return glow; }

private:
    // A picture child scaled so its width becomes `target`.
    static void fitWidth(MySpriteEx* picture, int target);
    // Both highlight pictures at one opacity.
    void setHighlightOpacity(uint8_t opacity);

    int note = 0;                          // MIDI note; also the label's tag
    int owner = 0;                         // the caller id of pressKeyByNote
    stage::Rect keyRect;                   // origin: position; size 2r square
    bool isBlack = false;                  // a sharp (holes of the keyboard never are)
    PianoKeyDelegate* delegate = nullptr;  // receiver of touch presses; not owned
    bool pressed = false;                  // down
    stage::Vec2 position;                  // the pictures' place inside the key
    MySpriteEx* hole = nullptr;            // child, null when missing
    MySpriteEx* star = nullptr;            // child, null when missing
    MySpriteEx* glow = nullptr;            // child, null when missing
    int fadeElapsedMs = 0;                 // 0: not fading
    int spinElapsedMs = 0;                 // 0: not spinning
    int holdElapsedMs = 0;                 // time held toward holdTimeMs
    int holdTimeMs = 0;                    // self-release time; 0 none
};
