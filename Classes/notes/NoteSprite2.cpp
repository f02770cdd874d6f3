// The common state of a falling lane block.
#include "NoteSprite2.h"

#include "AppContext.h"
#include "NoteSpriteBlock2.h"

// A lane block for type 0, null for any other type.
NoteSprite2* NoteSprite2::createNoteSprite(int type) {
    return type == 0 ? NoteSpriteBlock2::create() : nullptr;
}

// Takes the shared screen metrics.
bool NoteSprite2::init() {
    if (!stage::Layer::init()) return false;
    uiDef = AppContext::sharedContext()->sharedAppUIDef();
    return true;
}

// Events whose played flag is still clear.
int NoteSprite2::getLeftUnHit() const {
    int left = 0;
    for (MidiEvent* event : events.items())
        if (!event->flag) ++left;
    return left;
}

// Clears the events and the flags.
void NoteSprite2::resetSprite() {
    events.clear();
    held = demoFlag = keyboardFlag = missedFlag = 0;
    hitReleased = 1;
}

// The first event not yet hit, or null.
MidiEvent* NoteSprite2::getFirstUnhitEvent() const {
    for (MidiEvent* event : events.items())
        if (!event->flag) return event;
    return nullptr;
}
