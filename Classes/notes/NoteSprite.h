// The falling-note interface the note manager drives, and the factory that makes each variant.
#pragma once

#include "stage/Geometry.h"
#include "stage/Layer.h"

class KeyEffect;
class MidiEvent;
class PianoKeyboard;
struct NoteTrack;

// A layer showing one coming note; it enables neither touches nor keys. The manager feeds the note,
// places it, advances it every frame, hits it and recycles it.
class NoteSprite : public stage::Layer {
public:
    MidiEvent* event = nullptr;  // the sprite's own copy of the note (type 0 until filled); owned
    stage::Vec2 beamOrigin;      // where the light beam starts: the manager's spin point
    bool demoLook = false;       // time-limited demonstration: transparent pictures, short faint beam
    bool autoRelease = false;    // held variants end their hold by themselves
    bool hitByUser = false;      // the player's touch, not the song, hit the note
    bool beamShown = false;      // the beam sprite is on screen

    ~NoteSprite() override;

    // A new autoreleased sprite of the variant for `type` (see the .cpp table); null when init fails.
    static NoteSprite* createNoteSprite(int type);

    // Makes the empty event copy, clears autoRelease and initialises the layer; every variant calls it first.
    bool init() override = 0;
    // Places the sprite for its note at song time `tick` (ms); false when the note is past and the
    // sprite was detached instead.
    virtual bool initSprite(float tick, const stage::Rect& area, PianoKeyboard* keyboard,
                            const stage::Vec2& point) = 0;
    // The note was played.
    virtual void hitSprite() = 0;
    // The touch or key that played the note ended.
    virtual void releaseHit() {}
    // Prepares the sprite for the note now in `event`.
    virtual void resetSprite() = 0;
    // True once hitSprite has run since the last reset.
    virtual bool isHit() = 0;
    // The note's lyric word (null or empty: none).
    virtual void setLyricsWord(const char* word) = 0;
    // Two points only the held variants keep.
    virtual void setStillPosition(const stage::Vec2& a, const stage::Vec2& b) { (void)a, (void)b; }
    // The note's drum weight, once the sprite is in the scene.
    virtual void addDrumEffect(int weight) = 0;
    // True when a touch at (x, y) lies on the sprite.
    virtual bool isHitInSrite(int x, int y) = 0;
    // The rating of a held note in per cent; single notes ignore it.
    virtual void setMatchRate(int percent) { (void)percent; }
    // Per frame: dt in seconds, tick the song clock in ms.
    virtual void updateSprite(float dt, float tick) = 0;

    // Records whether the player's touch hit the note.
    void setHitByUser(bool byUser) { hitByUser = byUser; }
    // Where the note is now.
    const stage::Vec2& getPosision() const { return position; }

protected:
    NoteSprite() = default;

    // Puts the sprite on its path at song time `tick`; a note already past is detached instead (no
    // cleanup) and the answer is false.
    bool placeOnTrack(const NoteTrack& track, float tick);
    // A key effect of the kind, UI scale x 45 across, made a child at z 12; null when it cannot be made.
    KeyEffect* addKeyEffect(int kind);

    stage::Vec2 position;  // the note's current place in the layer's space
};
