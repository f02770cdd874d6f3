// The common state of a falling lane block: its note, events, lane, place and hit flags.
#pragma once

#include <cstdint>

#include "MidiEvent.h"
#include "stage/Layer.h"
#include "stage/RefArray.h"

struct AppUIDefinition;
class PianoKeyboard;

class NoteSprite2 : public stage::Layer {
public:
    int instrument = 0;                 // instrument id current when the block was filled
    int startTime = 0;                  // ms of the first event
    int time = 0;                       // ms of the first event; the block is graded against it
    int duration = 0;                   // ms the first event lasts
    int note = 0;                       // MIDI note of the first event
    uint8_t demoFlag = 0;               // filled in demonstration mode
    uint8_t keyboardFlag = 0;           // filled while a keyboard was set
    uint8_t missedFlag = 0;             // reported as missed or skipped
    stage::Vec2 hitPoint;               // (block x, hit line y): where the block is due
    int lane = 0;                       // lane 0-5
    int laneCount = 6;                  // lanes of the area
    PianoKeyboard* keyboard = nullptr;  // the manager's keyboard, not owned
    stage::RefArray<MidiEvent> events;  // clones of the block's events; flag 1 marks one hit
    stage::Vec2 position2;              // the block's centre
    int displayWidth = 0;               // lane width
    int displayHeight = 0;              // block height
    AppUIDefinition* uiDef = nullptr;   // shared screen metrics
    uint8_t held = 0;                   // a held note is being held
    uint8_t hitReleased = 1;            // 1 after a reset or a release, 0 from a hit to its release

    // A lane block for type 0, null for any other type.
    static NoteSprite2* createNoteSprite(int type);

    bool init() override;
    // Marks every event hit at time (ms), sounds them when asked and grades the hit.
    virtual void hitSprite(long time, bool sound) = 0;
    // Adds a clone of the event; the first sets the block's note and time.
    virtual void addEvent(MidiEvent* event) = 0;
    // Events not yet hit.
    int getLeftUnHit() const;
    // Events of the block.
    int getTotalNotesCount() const { return int(events.count()); }
    // True when no event is left unhit (also for a block without events).
    bool isAllHit() const { return getLeftUnHit() == 0; }
    // True when no event is hit yet.
    bool isAllUnHit() const { return getLeftUnHit() == getTotalNotesCount(); }
    // Ends a hit; nothing in the base.
    virtual void releaseHit() {}
    // Empties the block for reuse.
    virtual void resetSprite();
    // True when (x, y) lies on the block's display rectangle.
    virtual bool isHitInSrite(int x, int y) const = 0;
    // Lane width and block height.
    virtual void setDisplaySize(int width, int height) = 0;
    // Moves the block's centre.
    virtual void setPosition2(const stage::Vec2& point) = 0;
    // The block's centre.
    virtual stage::Vec2 getPosition2() const = 0;
    const stage::RefArray<MidiEvent>& getMidiEvents() const { return events; }
    // The first event not yet hit, or null.
    MidiEvent* getFirstUnhitEvent() const;
    // The last event, or null.
    MidiEvent* getLastEvent() const { return events.empty() ? nullptr : events.at(events.count() - 1); }
    // A finger moved to point while the block is held.
    virtual void dragingPostion(const stage::Vec2& point) = 0;
    // True when the block is not between a hit and its release.
    virtual bool isHitRelease() const = 0;
    // Makes the block's pictures.
    virtual bool initSprite() = 0;

protected:
    NoteSprite2() = default;
};
