// The hold path of a long lane note: the note it holds and where it was placed.
#pragma once

#include <cstdint>

#include "stage/Layer.h"

struct AppUIDefinition;

class NoteDragSprite2 : public stage::Layer {
public:
    int instrument = 0;                // the block's instrument
    int note = 0;                      // the first event's note
    int velocity = 0;                  // the first event's velocity
    int duration = 0;                  // ms the first event lasts
    uint8_t demoFlag = 0;              // the block was filled in demonstration mode
    int lane = 0;                      // the block's lane
    int laneCount = 6;                 // lanes of the area
    stage::Vec2 position2;             // where the block was when the path was placed
    stage::Size blockSize;             // the block's display size
    int baseDuration = 0;              // ms handed to setBlockSize
    AppUIDefinition* uiDef = nullptr;  // shared screen metrics
    uint8_t melodic = 0;               // the path plays itself (instrument below 130, not the guitar)

    // A path for type 1, null otherwise.
    static NoteDragSprite2* createDragSprite(int type);

    bool init() override;
    // Copies the block's note into the path.
    void takeNote(int instrumentId, int noteNumber, int noteVelocity, int durationMs, uint8_t demo,
                  int laneIndex, int lanes);
    // True when the path plays itself and ignores the finger.
    bool isMelodic() const { return melodic != 0; }
    // Draws the segments from point on, after a hit.
    virtual void startDrag(const stage::Vec2& point) = 0;
    // Follows a finger; answers where the block goes, or (0, 0) to leave it.
    virtual stage::Vec2 moveDrag(const stage::Vec2& point) = 0;
    // Ends the path: the segments go.
    virtual void endDrag(const stage::Vec2& point) = 0;
    // Clears the demonstration and melodic flags.
    virtual void resetSprite();
    // Builds the way-points for a block of that size and duration.
    virtual void setBlockSize(const stage::Size& size, long durationMs) = 0;
    // Moves the path and its way-points.
    virtual void setPosition2(const stage::Vec2& point) = 0;
    // Where the path was placed.
    virtual stage::Vec2 getPosition2() const { return position2; }
    // The release effect of the way-points.
    virtual void startHitEffect() = 0;
    // An auto step ms after the hit; answers where the block goes, or (0, 0) at the end.
    virtual stage::Vec2 moveDragStep(long ms) = 0;
    // True when every segment is finished.
    virtual bool isMoveFinish() const = 0;

protected:
    NoteDragSprite2() = default;
};
