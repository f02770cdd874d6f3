// The note burst.
#include "NoteVisualSprite.h"

#include "AppContext.h"
#include "AppUIDefinition.h"

NoteVisualSprite* NoteVisualSprite::create() {
    return stage::createAutoreleased<NoteVisualSprite>();
}

bool NoteVisualSprite::init() {
    const AppUIDefinition* ui = AppContext::sharedContext()->sharedAppUIDef();
    // The look is read from the shared definition at init, so later changes to its picture or line
    // widths don't start a new look here.
    return initWithLook(3,
                        {ui->visualPicture, 600, 650, 65, 63, ui->lineWidthThin, ui->lineWidthThick, true});
}

// Adds nothing to the base class's flight.
void NoteVisualSprite::fireNote(const stage::Vec2& from, int w, int h, int angle, int) {
    fire(from, w, h, angle);
}
