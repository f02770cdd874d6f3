// A falling lane block: its picture, hit grading, hit and release effects, auto tap and hold path.
#pragma once

#include <string>

#include "NoteSprite2.h"
#include "stage/Ref.h"

class MySpriteEx;
class NoteDragSpriteBlock2;

class NoteSpriteBlock2 : public NoteSprite2 {
public:
    static constexpr int kDrumKit = 128;     // the drum kit's instrument id
    static constexpr int kFluteStyle = 130;  // instruments from here on are held notes
    static constexpr int kHoldMs = 500;      // a block of a longer note carries a hold path

    // A zeroed block, autoreleased; null when its picture cannot be made.
    static NoteSpriteBlock2* create();
    // The drum picture of a General MIDI note, or "" for a note without one.
    static std::string drumPicture(int note);

    bool init() override;
    void hitSprite(long time, bool sound) override;
    void addEvent(MidiEvent* event) override;
    // Stops the notes, runs the release effect and ends the hold path.
    void releaseHit() override;
    void resetSprite() override;
    bool isHitInSrite(int x, int y) const override;
    void setDisplaySize(int width, int height) override;
    void setPosition2(const stage::Vec2& point) override;
    stage::Vec2 getPosition2() const override { return position2; }
    void dragingPostion(const stage::Vec2& point) override;
    bool isHitRelease() const override { return hitReleased != 0; }
    bool initSprite() override;

    // The block's hold path, or null.
    NoteDragSpriteBlock2* getDragPath() const { return dragPath.get(); }
    // The auto tap's finger, or null.
    MySpriteEx* getFinger() const { return finger.get(); }
    // The main picture.
    MySpriteEx* getMainSprite() const { return mainSprite.get(); }

private:
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);
    NoteSpriteBlock2() = default;

    // Picture and spin of the first event by instrument and duration.
    void setPictureOfNote();
    // Makes the hold path for a long first event.
    void makeDragPath(const MidiEvent& event);
    // Shows the drum ring while a drum block lands, else drops it.
    void updateDrumRing();
    // Fades an untouched block below the hit line.
    void updateFade();
    // The hit burst under the block.
    void fireHitSprite();
    // Shows or removes the flute glow.
    void showFluteSpine(bool show);
    // The release effect of the main picture, the glow and the path.
    void startHitEffect();
    // Starts the demonstration or keyboard finger.
    void startAutoTap(bool visible);
    // One auto step along the hold path.
    void autoTapStep(float dt);
    // Ends the auto tap and releases the block.
    void endAutoTap();
    // Drops the auto tap's timers and its finger.
    void stopAutoTap();
    // Removes a decoration sprite and clears its slot.
    static void dropSprite(stage::RefPtr<MySpriteEx>& sprite);
    // A picture sprite of side `side` at the block, added at z; null when the picture is missing.
    MySpriteEx* addSquare(const char* file, int side, int z);

    stage::RefPtr<MySpriteEx> mainSprite;          // the block's picture, re-added after every reset
    stage::RefPtr<NoteDragSpriteBlock2> dragPath;  // hold path of a long note, or null
    stage::Size displaySize;                       // lane width by block height
    stage::RefPtr<MySpriteEx> fluteGlow;           // glow of a held flute-style note, or null
    stage::RefPtr<MySpriteEx> finger;              // auto tap finger, or null
    int autoStepClock = 0;                         // ms since the auto tap started along a path
    stage::RefPtr<MySpriteEx> drumRing;            // ring shrinking onto a landing drum block, or null
    int fadeLength = 0;                            // points below the hit line over which a block fades
    uint8_t fingerVisible = 0;                     // the finger is shown (demonstration)
};
