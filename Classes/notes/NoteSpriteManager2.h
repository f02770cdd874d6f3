// The six falling-note lanes of the game mode: places, scrolls, reuses and judges blocks and beat lines.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "stage/Layer.h"
#include "stage/RefArray.h"

class AppContextDelegate;
struct AppUIDefinition;
class MidiEvent;
class MySpriteEx;
class NoteSprite2;
class NoteSpriteLine2;
class PianoKeyboard;
class PianoPlayer;
class SimpleSpriteBase;
namespace stage {
class Touch;
}

class NoteSpriteManager2 : public stage::Layer {
public:
    static constexpr int kChordMs = 20;          // notes closer than this form a chord
    static constexpr int kSameTouchMs = 10;      // one touch set hits blocks this close to its first
    static constexpr int kSameKeyMs = 25;        // one key hits same-pitch blocks this close to the first
    static constexpr int kExpiryExtraMs = 3000;  // a block is free this long after leaving the look-ahead

    PianoKeyboard* keyboard = nullptr;            // the keyboard style's keys, or null; not owned
    AppContextDelegate* scoreReceiver = nullptr;  // the scene judging reports go to; not owned

    // A manager, autoreleased (null on failure); the flag is ignored.
    static NoteSpriteManager2* create(bool unused);

    bool init() override;
    // The note area, given by its centre (the rectangle's origin) and its size; lays the lanes out.
    void setDisplayRect(const stage::Rect& area);
    // Removes every child, then places the hit-line bar.
    void makeLayout();
    // Shows or hides the seven lane lines.
    void showVerticalLine(bool show);
    // The song clock in ms; the first tick after a reset starts the scroll.
    void setPlayTickTime(float ms);
    // The per-frame step; nothing while the player is paused.
    void updateSprites(float dt);
    // Takes one announced note or beat.
    void addNote(MidiEvent* event);
    // Detaches every block, empties the block pool and stops the scroll.
    void removeAllNote();
    // Judges a set of new touches.
    void touchBegan(const std::vector<stage::Touch*>& touches);
    // Drags held blocks after the fingers.
    void touchesMoved(const std::vector<stage::Touch*>& touches);
    // Releases held blocks.
    void touchEnd(const std::vector<stage::Touch*>& touches);
    // Judges a key of the keyboard style.
    void handlePianoKeyDown(int note);
    // Releases the hit blocks, or stops the key's note.
    void handlePianoKeyUp(int note);
    // The note of the pooled block due first at or after time; 0 without one.
    int getTheClosestNote(float time) const;
    // A status text at (x, y) for ms from the effect pool, at z 2.
    void displayInfoSprite(const char* text, float x, float y, long ms);
    // A one-shot spin sprite flying out at (x, y); the other arguments are ignored.
    void fireDrumNoteSprite(float x, float y, int = 0, int = 0);
    // Counts calls; nothing calls it.
    void setBeat() { ++beatCount; }

    // --- state for the scene and tests -------------------------------------------------
    const stage::RefArray<NoteSprite2>& getBlocks() const { return blockPool; }
    const stage::RefArray<NoteSpriteLine2>& getLines() const { return linePool; }
    const stage::RefArray<SimpleSpriteBase>& getEffects() const { return effectPool; }
    int getHitLineY() const { return hitLineY; }
    int getHitZoneHeight() const { return hitZoneHeight; }
    int getBlockHeight() const { return blockHeight; }
    int getLaneWidth() const;
    // The x of lane i's centre.
    int laneCentre(int lane) const;
    float getScrollOffset() const { return scrollOffset; }
    float getScrollSpeed() const { return scrollSpeed; }
    float getScrollOrigin() const { return scrollOrigin; }
    MySpriteEx* getLaneLine(int i) const { return laneLines[size_t(i)]; }

private:
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);
    NoteSpriteManager2() = default;
    ~NoteSpriteManager2() override;

    // A free or expired block, else a new pooled one; null when none can be made.
    NoteSprite2* getAvaibleNoteSprite();
    // A free or expired beat line, else a new pooled one.
    NoteSpriteLine2* getAvaibleNoteSpriteLine();
    // A free pooled effect sprite of the type, else a new pooled one; null for an unknown type.
    SimpleSpriteBase* getAvaibleSimpleSprite(int type);
    // A beat line at the top of the area.
    void addBeatLine(const MidiEvent& event);
    // Chord count and whether the note joins the last block.
    bool joinsLastBlock(bool chordNote, int instrument);
    // The lane of a new block by instrument, duration and the last block.
    int chooseLane(const MidiEvent& event, int instrument, bool chordNote) const;
    // The scroll step: the offset chases the clock at 0.6 to 1.5 x the speed.
    void updateStandardLine(float dt);
    // Expiry, move and miss test of one block.
    void updateSingleSprite(NoteSprite2* block, float dt);
    // Fade, expiry and move of one beat line.
    void updateSingleSpriteLine(NoteSpriteLine2* line, float dt);
    // Demonstration: hits every block due within 24 ms.
    void autoHitNoteSprite();
    // The touch judging of a set.
    void hitNoteSprite(const std::vector<stage::Touch*>& touches);
    // Marks the first earlier untouched block HIT WRONG!.
    void checkUnSpriteBeforeTick(long time);
    // The y a block or line of that time has now (its centre for a block: plus half a block).
    float scrolledY(int time) const;
    // True when the pool was cleared since `mark` (a receiver ended the run): the pass stops.
    bool clearedSince(int mark) const { return clearCount != mark; }
    // True when the block matches a key of the keyboard style.
    bool matchesKey(const NoteSprite2* block, int note) const;
    // The top of the hit zone.
    int hitZoneTop() const { return hitZoneHeight / 2 + hitLineY + blockHeight; }
    // Sends a code to the score receiver, when there is one.
    void sendScore(int code) const;
    // True in demonstration mode.
    bool isDemonstration() const;

    stage::Rect noteArea;                          // origin is the area's centre
    stage::RefArray<NoteSprite2> blockPool;        // every block, attached or free
    stage::RefArray<NoteSpriteLine2> linePool;     // every beat line
    stage::RefArray<SimpleSpriteBase> effectPool;  // status texts and other effect sprites
    float tick = 0;                                // song clock in ms as last given
    int lookAhead = 3000;                          // ms notes are shown before due
    AppUIDefinition* uiDef = nullptr;              // shared screen metrics
    std::array<MySpriteEx*, 7> laneLines{};        // lane lines, null when not shown (children)
    int blockHeightDivisor = 8;                    // the area's height over the block height
    int laneCount = 6;                             // lanes of the area
    PianoPlayer* player = nullptr;                 // the shared song player, not owned
    int hitLineRise = 0;                           // hit line above the area's bottom edge
    int hitLineY = 0;                              // the hit line
    int hitZoneHeight = 0;                         // height of the zone judged around it
    int blockHeight = 0;                           // block height
    float scrollOffset = 0;                        // integrated scroll; exactly 0: not started
    float scrollOrigin = 0;                        // tick at which the scroll started
    float scrollSpeed = 0;                         // points per ms
    NoteSprite2* lastBlock = nullptr;              // block of the previous lane note (the pool keeps it)
    int chordCount = 0;                            // notes joined to the previous one as a chord
    int lineFadeDistance = 0;                      // beat lines fade over this far below the hit line
    int beatCount = 0;                             // calls of setBeat
    int clearCount = 0;                            // removeAllNote calls, so passes see a cleared pool
};
