// The note manager of free play, the start menu, the globe and the first-generation scenes: turns each
// coming note into a pooled falling-note sprite of the kind the instrument and play mode call for, times
// and expires the sprites by the song clock, answers touches, and shows the pooled ripples and effects
// and the spin sprite with its glow.
#pragma once

#include <memory>
#include <string>

#include "NoteSprite.h"
#include "stage/Geometry.h"
#include "stage/Ref.h"
#include "stage/RefArray.h"

struct AppUIDefinition;
class HitSprite;
class MidiEvent;
struct NoteSpriteLocationMan;
class PianoKeyboard;
class SimpleSpriteBase;
class SpinSpriteEx;
namespace stage {
class Node;
class Sprite;
class Touch;
}  // namespace stage

class NoteSpriteManager : public stage::Ref {
public:
    static constexpr int kExpiryMs = 1500;      // a note leaves this long after its look-ahead has passed
    static constexpr int kRippleLifeMs = 8000;  // a ripple whose touch never ends goes after this
    static constexpr int kNoteZ = 15;           // z of the note sprites in the layer

    // A touch point of the queries.
    using TouchPoint = int[2];

    // A new autoreleased manager; `globe` picks the globe's glow and spin sprite.
    static NoteSpriteManager* create(bool globe);
    ~NoteSpriteManager() override;
    bool init();

    // The layer the sprites are added to (not owned).
    void setLayer(stage::Node* layer) { this->layer = layer; }
    // The note area, given by its centre and size.
    void setDisplayRect(const stage::Rect& rect);
    // The song clock, ms: scenes give the player's play time every frame before updateSprites.
    void setPlayTickTime(float ms) { tick = ms; }
    // The keyboard every note aims at, or null.
    void setKeyboard(PianoKeyboard* keyboard) { this->keyboard = keyboard; }
    // Puts the spin sprite and its glow on the layer at the point.
    void addSpinSprite(const stage::Vec2& point);
    // Moves the spin point, the spin sprite and the glow.
    void setSpinSpritePosition(const stage::Vec2& point);
    // A faint yellow bar along the bottom of the note area.
    void addClickLine();
    // Detaches every pooled note sprite (no cleanup) and empties the pool.
    void removeAllNote();

    // Shows a coming note.
    void addNote(MidiEvent* event);
    // The note of the first sprite due at or after `time`; 0 when none.
    int getTheClosestNote(float time) const;
    // Hits every sprite of this note and time; true when a point lies on one of them.
    bool hitSpriteByNote(int note, long time, const TouchPoint* points, int count);
    // The sprite a touch plays (in non-stop play also sounding it and moving the clock); null for none.
    NoteSprite* getHitInSideNextNote(const TouchPoint* points, int count);
    bool isHitInSideNextNote(const TouchPoint* points, int count) {
        return getHitInSideNextNote(points, count);
    }
    // Rates the held sprites of the prepared chord.
    void setMatchRate(int percent);

    // A touch ripple at (x, y) bound to the touch, living `ms` (0: until the touch ends, at most 8 s).
    void displayHitSprite(stage::Touch* touch, int x, int y, float ms);
    // Ends the ripple of the touch and releases the notes.
    void hideHitSprite(stage::Touch* touch);
    // Releases the held notes (only those hit with `onlyHit`).
    void releaseNoteSpriteHit(stage::Touch* touch, bool onlyHit);
    // Moves the ripple of the touch.
    void moveHitSprite(stage::Touch* touch, int x, int y);

    // A status text at (x, y) for ms.
    void displayInfoSprite(const char* text, float x, float y, long ms);
    // A flying note from (x, y) along the angle (-1, -2: turning angles); w and h 0 take the area's.
    void fireSimpleNoteSpriteX(float x, float y, float w, float h, int angle);
    // The same with the second flying note and no defaults.
    void fireSimpleNoteSpriteX2(float x, float y, float w, float h, int angle);
    // A burst behind the notes.
    void fireDrumNoteSprite2(float x, float y, float w, float h, int angle, bool unused);
    // Pumps the spin sprite; the last note of a phrase sends it flying and puts a new one in its place.
    void fireDrumNoteSprite(float x, float y, float w, float h, int unused, bool last);

    // The per-frame step; dt in seconds.
    void updateSprites(float dt);

    // Read by the scenes, tests and the showcase.
    const stage::RefArray<NoteSprite>& getNoteSprites() const { return notePool; }
    const stage::RefArray<HitSprite>& getHitSprites() const { return hitPool; }
    const stage::RefArray<SimpleSpriteBase>& getEffectSprites() const { return effectPool; }
    SpinSpriteEx* getSpinSprite() const { return spinSprite; }
    stage::Sprite* getGlowSprite() const { return glowSprite; }
    void setGlowSprite(stage::Sprite* glow);
    stage::Sprite* getClickLine() const { return clickLine; }
    bool isGlobe() const { return globe; }
    void setGlobe(bool on) { globe = on; }
    const stage::Vec2& getSpinPoint() const { return spinPoint; }
    const stage::Rect& getDisplayRect() const { return noteArea; }
    int getElapsed() const { return elapsed; }
    NoteSpriteLocationMan* getLocationMan() const { return locationMan.get(); }
    // The sprite type the current instrument, play mode and keyboard call for.
    int noteSpriteType() const;

private:
    NoteSpriteManager();

    // A free pooled sprite, or a new one of the current type.
    NoteSprite* getAvaibleNoteSprite();
    // Sets the flags of the play mode and instrument on a sprite.
    void initNoteSprite(NoteSprite* sprite);
    // Expires or advances one sprite.
    void updateSingleSprite(NoteSprite* sprite, float dt);
    // A free pooled ripple, or a new one.
    HitSprite* getAvaibleHitSprite();
    // Expires or advances one ripple.
    void updateHitSprite(HitSprite* ripple, float dt, double nowMs);
    // A free pooled effect sprite of the type, or a new one; null for an unknown type.
    SimpleSpriteBase* getAvaibleSimpleSprite(int type);
    // Advances the effect sprites on screen.
    void updateInfoSprite(float dt);
    // True once a sprite's note is past the look-ahead and the expiry time.
    bool isExpired(NoteSprite* sprite) const;
    // Plays a touched note as the player's own and moves the clock to its time + `lead`.
    void playAsUser(NoteSprite* sprite, int lead);
    // Whether one of the points lies on the sprite.
    static bool touches(NoteSprite* sprite, const TouchPoint* points, int count);
    // The angle of an effect: -1 turns with the clock, -2 picks one of two sides.
    int effectAngle(int angle) const;
    // Adds an effect sprite to the layer at z.
    void showEffect(SimpleSpriteBase* sprite, int z);
    // A new spin sprite of the type at (200, 200), retained.
    void makeSpinSprite(int type);

    stage::Rect noteArea;                                // by its centre and size
    int elapsed = 0;                                     // ms, advanced by updateSprites
    stage::Node* layer = nullptr;                        // where the sprites go; not owned
    stage::RefArray<NoteSprite> notePool;                // falling-note sprites
    stage::RefArray<HitSprite> hitPool;                  // touch ripples
    stage::RefArray<SimpleSpriteBase> effectPool;        // status texts, flying notes and bursts
    float tick = 0;                                      // song clock, ms
    SpinSpriteEx* spinSprite = nullptr;                  // at the spin point, retained
    stage::Sprite* glowSprite = nullptr;                 // the glow under it, retained
    int lookAhead = 3000;                                // ms a note is shown before it is due
    stage::Sprite* clickLine = nullptr;                  // the bar along the area's bottom, retained, or null
    PianoKeyboard* keyboard = nullptr;                   // the scene's keyboard, or null; not owned
    AppUIDefinition* uiDefinition = nullptr;             // shared metrics; not owned
    stage::Vec2 spinPoint;                               // the spin sprite, glow and beam origin
    bool globe = false;                                  // the globe's glow and spin sprite
    std::unique_ptr<NoteSpriteLocationMan> locationMan;  // the grid placer
};
