// The hold path of a long lane note.
#include "NoteDragSprite2.h"

#include "AppContext.h"
#include "NoteDragSpriteBlock2.h"

// A path for type 1, null otherwise.
NoteDragSprite2* NoteDragSprite2::createDragSprite(int type) {
    return type == 1 ? NoteDragSpriteBlock2::create() : nullptr;
}

// Takes the shared screen metrics.
bool NoteDragSprite2::init() {
    if (!stage::Layer::init()) return false;
    uiDef = AppContext::sharedContext()->sharedAppUIDef();
    return true;
}

// Copies the block's note; instruments below 130 play their paths themselves.
void NoteDragSprite2::takeNote(int instrumentId, int noteNumber, int noteVelocity, int durationMs,
                               uint8_t demo, int laneIndex, int lanes) {
    instrument = instrumentId;
    note = noteNumber;
    velocity = noteVelocity;
    duration = durationMs;
    demoFlag = demo;
    lane = laneIndex;
    laneCount = lanes;
    melodic = instrumentId < 130;
}

// Clears the demonstration and melodic flags.
void NoteDragSprite2::resetSprite() {
    demoFlag = 0;
    melodic = 0;
}
