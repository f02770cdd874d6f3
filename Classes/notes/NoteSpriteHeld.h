// What the held-note sprites share: once hit they stay where they were hit while the note is held, turn a
// rating picture, burn a fire, shrink the long-note tail, and fade out drifting along their path after
// the release.
#pragma once

#include <vector>

#include "NoteBeam.h"
#include "NoteSpin.h"
#include "NoteSprite.h"
#include "NoteTrack.h"

struct AppUIDefinition;
class MySpriteEx;
class NoteSpriteSubFire;
namespace stage {
class LabelTTF;
}

class NoteSpriteHeld : public NoteSprite {
public:
    ~NoteSpriteHeld() override;

    bool init() override;
    bool initSprite(float tick, const stage::Rect& area, PianoKeyboard* keyboard,
                    const stage::Vec2& point) override;
    void hitSprite() override;
    void releaseHit() override;
    void resetSprite() override;
    bool isHit() override { return hit; }
    void setLyricsWord(const char* word) override;
    void setStillPosition(const stage::Vec2& a, const stage::Vec2& b) override;
    void addDrumEffect(int weight) override;
    bool isHitInSrite(int x, int y) override;
    void setMatchRate(int percent) override;
    void updateSprite(float dt, float tick) override;

    // Stores the position and moves every part, the word, the spin sprite and the fire with it.
    void setPosition(const stage::Vec2& point) override;
    using stage::Node::setPosition;
    // Works out the tail for the frame and lays the parts out around the point.
    void updateNotePartsPosition(const stage::Vec2& point, float dt);
    // Shows or hides the parts the fade ends with: by default the centred parts, the rating and the word.
    virtual void setNotePartsVisible(bool visible);
    // The opacity of the parts the fade dims.
    virtual void setNotePartsOpacity(int opacity) = 0;
    // One frame of the fade after the release.
    void stepNotePartsFadeOut(float dt);
    // A new fire at the note (the plain star makes none).
    virtual void startFire();
    // Tells the fire, if any, to fade out and lets it go.
    void stopFire(bool now = false);

    // Read by tests and the showcase.
    const NoteTrack& getTrack() const { return track; }
    const NoteBeam& getBeam() const { return beam; }
    MySpriteEx* getRatePicture() const { return ratePicture; }
    NoteSpriteSubFire* getFire() const { return fire; }
    stage::LabelTTF* getLyricLabel() const { return lyricLabel; }
    float getTailLength() const { return tailLength; }
    int getFadeElapsed() const { return fadeElapsed; }

protected:
    // What a variant fixes about its motion.
    struct Style {
        int columnCount;   // columns across the area, from note 35
        float speedCap;    // most speed, times the nominal
        int beamTime;      // ms of beam without the demo look
        bool truncateGap;  // the distance left is rounded toward zero before use
        bool showsBeam;    // the beam goes on screen
        float partFactor;  // the parts' scale in block scales
    };

    explicit NoteSpriteHeld(const Style& style) : style(style) {}

    // A retained part of the picture, a child of the note at z; null when the picture is missing.
    template <class T>
    T* addPart(const char* picture, int z, float scale) {
        T* part = T::create(picture);
        if (!part) return nullptr;
        part->retain();
        part->setScale(scale);
        addChild(part, z);
        return part;
    }

    // Where the note travels with a keyboard shown.
    virtual void aimAtKeyboard(PianoKeyboard* keyboard, const stage::Rect& area);
    // Colours by note length, chosen at placement (beam included).
    virtual void colourByLength(bool longNote) = 0;
    // The variant's part of the reset.
    virtual void resetParts() = 0;
    // The variant's part of the hit.
    virtual void hitParts() = 0;
    // The variant's effects a release (or a reset) ends.
    virtual void releaseParts() {}
    // Places the parts around the point (tailLength is current): by default all at the point.
    virtual void layoutParts(const stage::Vec2& point);
    // Opacities when the beam is due.
    virtual void showBeamLook() {}
    // Per-frame work of the variant's own parts.
    virtual void stepParts(int frameMs) { (void)frameMs; }
    // Turns the rating picture (and the star's head) to the angle.
    virtual void turnParts(float degrees);
    // Whether the hit note lays its parts out every frame (the tail shrinks).
    virtual bool relayoutWhileHeld() const { return true; }
    // One frame of the fade at `elapsed` of `length` ms.
    virtual void fadeParts(int elapsed, int length);
    // The fade's length, ms.
    virtual int fadeLength() const { return 500; }
    // Opacity the parts and the rating picture get back when the fade ends.
    virtual int restOpacity() const { return 180; }
    virtual int rateRestOpacity() const { return 180; }
    // The rating picture's colour at reset.
    virtual stage::Color3B rateColour() const { return {0, 255, 0}; }
    // The hold starts fading.
    virtual void onFadeStart() {}
    // The approach has `remain` ms left (the block warns at 300).
    virtual void onApproach(float remain) { (void)remain; }

    // Beam, automatic release, after-hit step and fade.
    void updateDeltaTime(float dt);
    // The approach of a note not yet hit.
    void approach(float dt, float remain);
    // Shoots the beam once it is due.
    void shootWhenDue(float remain);
    // Lays out the tail: the note's length at the falling speed, shrinking while it is held.
    void updateTail(float dt);

    Style style;                              // the variant's motion
    NoteTrack track;                          // start, end, position and look-ahead
    stage::Vec2 stillPositionA;               // kept by setStillPosition; nothing reads it
    stage::Vec2 stillPositionB;               // kept by setStillPosition; nothing reads it
    MySpriteEx* ratePicture = nullptr;        // great, good or just, retained
    float partScale = 1;                      // base scale of the parts
    int fadeElapsed = 0;                      // ms of fade, 0 while not fading
    NoteBeam beam;                            // the light beam from the spin point
    stage::LabelTTF* lyricLabel = nullptr;    // the note's word, retained
    bool hit = false;                         // hitSprite ran since the reset
    AppUIDefinition* uiDefinition = nullptr;  // shared metrics; not owned
    stage::Vec2 afterHitVelocity{0, -10};     // drift during the fade, points per ms
    NoteSpin spin;                            // the small spin sprite
    int drumWeight = 0;                       // value given to addDrumEffect
    bool hasWord = false;                     // a lyric word is shown
    stage::Vec2 hitPosition;                  // where the note was hit
    float afterHitElapsed = 0;                // ms since the hit
    int showDuration = 600;                   // ms the drift speed is measured over
    NoteSpriteSubFire* fire = nullptr;        // the fire, retained and a child at z 1, or null
    float currentTick = 0;                    // song time of the last placement or frame
    stage::Rect area;                         // the note area given to initSprite
    float tailLength = 0;                     // length of the long-note bar, points
    int direction = 1;                        // 1 falling, -1 rising onto the key
    std::vector<stage::Node*> centredParts;   // the variant's parts that sit on the note (retained by it)
};
