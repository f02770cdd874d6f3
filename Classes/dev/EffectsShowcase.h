// The effects showcase: key effects, beat flashes, level meters fed with notes, spin sprites of every
// type and the pooled sprites, all running, with a line printed for what a checker compares.
#pragma once

#include <string>
#include <vector>

#include "stage/Layer.h"
#include "stage/Ref.h"

namespace stage {
class Scene;
}

class EqVisualizerSprite;
class FlyingNoteSprite;
class HitSprite;
class InfoSprite;
class KeyEffect;
class NoteBeatSprite;
class SpeakerSprite;
class SpinSpriteEx;
struct AppUIDefinition;

class EffectsShowcase : public stage::Layer {
public:
    // The showcase in a scene; it takes no arguments (any given are an error).
    static stage::Scene* createScene(const std::string& args, std::string& error);
    bool init() override;
    // Feeds the meters, re-fires the flashes and steps the pooled sprites.
    void update(float dt) override;

private:
    // Window point at fractions (fx, fy) of the width and height.
    stage::Vec2 at(float fx, float fy) const;
    // The five key effects of the top row.
    void addKeyEffects();
    // A lit, held key effect of `kind` at `where`, its star chosen for `instrument`.
    void addHeldEffect(int kind, int instrument, const stage::Vec2& where);
    // A 200 ms effect that fades and leaves; a new one each second.
    void addTimedEffect();
    // The step cells of the second row.
    void addBeatCells();
    // The equalisers and the speaker.
    void addMeters();
    // Spin sprites of types 0 to 7 in two rows; prints each one's pieces.
    void addSpinSprites();
    // A spin sprite of `type` in its place.
    SpinSpriteEx* addSpin(int type);
    // The ripple, the status text and the three flying sprites of the bottom row.
    void addPooledSprites();
    // Every half second: flashes, bubbles, swells, flights and the ripple start again; the transparent
    // drum effect shows only in flight.
    void fireAll();
    // The meters get a note a frame during the first second, then one line says where they stand.
    void feedMeters();
    // Advances the sprites a note manager would step.
    void stepPooled(double seconds);
    // The timed effect's lifetime, printed once when it has left.
    void watchTimedEffect();

    AppUIDefinition* uiDefinition = nullptr;   // shared screen metrics
    stage::Size window;                        // window size in points
    float unit = 0;                            // base size of the effects, in points
    int elapsedMs = 0;                         // whole milliseconds since the start
    int lastFireMs = -1000;                    // when fireAll last ran
    int frame = 0;                             // frames since the start
    stage::RefPtr<KeyEffect> timedEffect;      // the 200 ms effect, held to see it leave
    int timedStartMs = 0;                      // when it was started
    bool timedReported = false;                // its lifetime was printed
    bool meterReported = false;                // the meters' line was printed
    std::vector<NoteBeatSprite*> beatCells;    // children
    EqVisualizerSprite* blockMeter = nullptr;  // type 1, child
    EqVisualizerSprite* starMeter = nullptr;   // type 2, child
    SpeakerSprite* speaker = nullptr;          // child
    std::vector<stage::RefPtr<SpinSpriteEx>>
        spins;                        // types 0 to 7; the drum effect (7) is remade after each flight
    stage::RefPtr<HitSprite> ripple;  // re-added each time it leaves
    stage::RefPtr<InfoSprite> info;   // re-added each time it completes
    std::vector<stage::RefPtr<FlyingNoteSprite>> flyers;  // types 2, 3 and 4
};
