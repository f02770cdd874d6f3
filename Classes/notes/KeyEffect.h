// The glow that marks a pressed key or a sounding note: a rising beam, a countdown clock, or a
// spinning star with its glow, lit for a time and then faded out.
#pragma once

#include "stage/Layer.h"
#include "stage/Ref.h"

namespace stage {
class Sprite;
}

class NoteAnimatedClock;

// The layer itself stays where its parent puts it; its pictures stand at the effect position.
class KeyEffect : public stage::Layer {
public:
    static constexpr int kBeam = 1;   // kind: a beam rising from the position
    static constexpr int kClock = 4;  // kind: a ring of dots counting down
    static constexpr int kDefaultFadeMs = 500;

    // An effect of `kind` with a radius of diameter div 2, its update running, autoreleased.
    static KeyEffect* create(int diameter, int kind);
    // Builds the pictures of the stored kind; not lit, not fading.
    bool init() override;

    // Lights the effect for `durationMs` (0: until endEffect), then fades over `fadeMs` (0 or less:
    // 500); a positive duration wants `autoRemove`, which takes the effect off its parent faded out.
    void startEffect(int durationMs, int fadeMs, bool autoRemove);
    // Starts the fade; the clock fades out on its own and is let go.
    void endEffect();
    // Sizes the pictures for a radius of r points.
    void setRadius(float r);
    // Moves the pictures (and the clock's ring) to p.
    void setPositioin(const stage::Vec2& p);
    const stage::Vec2& getPositioin() const { return position; }
    // The unrotated 2r x 2r square around the layer's position, placed by its anchor.
    stage::Rect getRect() const;
    // Content size times scale, truncated.
    int getActualWidth() const;
    int getActualHeight() const;
    // Counts the lit time, the fade and the spin in whole milliseconds.
    void update(float dt) override;

    int getKind() const { return kind; }
    bool isCounting() const { return running != 0; }
    bool isFading() const { return fadeElapsedMs != 0; }
    int getElapsedMs() const { return elapsedMs; }
    int getFadeElapsedMs() const { return fadeElapsedMs; }
    int getSpinElapsedMs() const { return spinElapsedMs; }
    int getDurationMs() const { return durationMs; }
    int getFadeMs() const { return fadeMs; }
    bool isAutoRemove() const { return autoRemove; }
    // Whether the effect leaves its parent when its fade ends (a held note sets it at its release).
    void setAutoRemove(bool remove) { autoRemove = remove; }
    stage::Sprite* getStarSprite() const { return starSprite; }
    stage::Sprite* getGlowSprite() const { return glowSprite; }
    stage::Sprite* getBeamSprite() const { return beamSprite; }
    // The clock of a kind-4 effect while it is still on the effect; null once it has gone.
    NoteAnimatedClock* getClock() const;

private:
    // Star, glow and beam take `opacity`.
    void setPicturesOpacity(int opacity);
    // Turns the star and glow and swings the beam's height for the spin time.
    void layoutSpin();
    // Advances the fade by ms; ends it at fadeMs and answers whether the effect then left its parent.
    bool stepFade(int ms);
    // A new clock around the position, held by the effect.
    void addClock();
    // The star picture of the current instrument.
    static const char* starPicture();

    stage::Rect effectRect;                  // origin: the position; size (2r, 2r)
    stage::Vec2 position;                    // where the pictures stand
    stage::Sprite* starSprite = nullptr;     // child, or null
    stage::Sprite* glowSprite = nullptr;     // child above the star, or null
    stage::Sprite* beamSprite = nullptr;     // child, or null
    int running = 0;                         // the duration is being counted
    int fadeElapsedMs = 0;                   // 0 when not fading
    int spinElapsedMs = 0;                   // drives the turn and the beam; 0 stops them
    int elapsedMs = 0;                       // lit time counted so far
    int durationMs = 0;                      // lit time; 0 until endEffect
    int fadeMs = kDefaultFadeMs;             // length of the fade
    bool autoRemove = false;                 // leave the parent when the fade ends
    int kind = 0;                            // 1 beam, 4 clock, else star and glow
    stage::RefPtr<NoteAnimatedClock> clock;  // held so a clock that removed itself stays valid
    float radius = 0;                        // last radius set
};
