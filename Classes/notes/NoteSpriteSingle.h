// What the single-note sprites share: a ball and a bubble that fall to the note's end, a beam, a lyric
// word, a small spin sprite, and the flight and fade after the hit.
#pragma once

#include "NoteBeam.h"
#include "NoteSpin.h"
#include "NoteSprite.h"
#include "NoteTrack.h"

struct AppUIDefinition;
class KeyEffect;
class MySpriteEx;
namespace stage {
class LabelTTF;
}

class NoteSpriteSingle : public NoteSprite {
public:
    ~NoteSpriteSingle() override;

    bool init() override;
    bool initSprite(float tick, const stage::Rect& area, PianoKeyboard* keyboard,
                    const stage::Vec2& point) override;
    void hitSprite() override;
    void resetSprite() override;
    bool isHit() override { return hit; }
    void setLyricsWord(const char* word) override;
    void addDrumEffect(int weight) override;
    bool isHitInSrite(int x, int y) override;
    void updateSprite(float dt, float tick) override;

    // Moves the ball, the bubble, the word and the spin sprite together.
    void setPosition(const stage::Vec2& point) override;
    using stage::Node::setPosition;
    // Sets the flight after the hit, ms.
    void setHitAndShowDuration(long ms) { showDuration = static_cast<int>(ms); }
    // A self-removing burst of 40 stars at the point.
    void noteExplore(const stage::Vec2& point);
    // The after-hit flight and fade alone, ending the sprite 1200 ms after the hit.
    void updateFluteNoteAfterHit(float dt);

    // Read by tests and the showcase.
    const NoteTrack& getTrack() const { return track; }
    const NoteBeam& getBeam() const { return beam; }
    MySpriteEx* getBall() const { return ball; }
    MySpriteEx* getBubble() const { return bubble; }
    stage::LabelTTF* getLyricLabel() const { return lyricLabel; }
    SpinSpriteEx* getSpinSprite() const { return spin.sprite; }
    KeyEffect* getKeyEffect() const { return keyEffect; }

protected:
    // What a variant fixes about its look and motion.
    struct Style {
        int columnBase;      // lowest note of the columns
        int columnCount;     // columns across the area
        float speedCap;      // most speed, times the nominal (0: the note is placed exactly)
        int showDuration;    // ms of flight after the hit
        float hitRadius;     // touch radius in spin sizes
        float ballHitStart;  // ball scale just after the hit, in base scales
    };

    explicit NoteSpriteSingle(const Style& style) : style(style) {}

    // Where the note travels with a keyboard shown.
    virtual void aimAtKeyboard(PianoKeyboard* keyboard, const stage::Rect& area) = 0;
    // The variant's pictures and opacities for the note now in `event`.
    virtual void resetLook() = 0;
    // Opacities when the beam is shot.
    virtual void showBeamLook() = 0;
    // The bubble's growth after the hit at `x` ms.
    virtual float afterHitGrowth(float x) const = 0;
    // The variant's own part of the hit.
    virtual void hitLook() {}
    // Per-frame work besides the beam and the after-hit step.
    virtual void stepParts(int frameMs) { (void)frameMs; }
    // The approach once placed: corrective moves, then the fall.
    virtual void approach(float dt, float remain);

    // Beam, after-hit step and the variant's parts.
    void updateDeltaTime(float dt);
    // The flight and fade after the hit; removes the sprite (with cleanup) at `limit` ms.
    void afterHitStep(float dt, int limit);
    // The bubble at g x scaleUp over its base scale.
    void setScaleAllDelta(float g);
    // Shoots the beam once it is due.
    void shootWhenDue(float remain);
    // Shows the beam and the word.
    void shootLighting();
    // The key effect of the current instrument for `duration` ms at the point (none for 0 and 128).
    void fireKeyEffect(int duration, const stage::Vec2& point);

    Style style;                              // the variant's look and motion
    int beamTimeNormal = 600;                 // ms of beam without the demo look
    float scaleUp = 0;                        // how much the bubble grows in the last 800 ms
    NoteTrack track;                          // start, end, position and look-ahead
    MySpriteEx* ball = nullptr;               // the note's ball, retained
    MySpriteEx* bubble = nullptr;             // the bubble around it, retained
    NoteBeam beam;                            // the light beam from the spin point
    stage::LabelTTF* lyricLabel = nullptr;    // the note's word, retained
    float bubbleBaseScale = 1;                // the bubble's scale at rest
    float ballBaseScale = 1;                  // the ball's scale at rest
    bool hit = false;                         // hitSprite ran since the reset
    AppUIDefinition* uiDefinition = nullptr;  // shared metrics; not owned
    stage::Vec2 afterHitVelocity{0, -10};     // drift after the hit, points per ms
    NoteSpin spin;                            // the small spin sprite
    int drumWeight = 0;                       // value given to addDrumEffect
    bool hasWord = false;                     // a lyric word is shown
    stage::Vec2 hitPosition;                  // where the note was hit
    float afterHitElapsed = 0;                // ms since the hit
    int showDuration = 600;                   // ms of flight after the hit
    int spinElapsed = 0;                      // ms that turn the bubble
    KeyEffect* keyEffect = nullptr;           // the key effect, a child, or null once it removes itself
};
