// The second flying note.
#include "SimpleNoteSprite2.h"

#include "AppContext.h"
#include "AppUIDefinition.h"

// Sets up a flying note of type 4 with its own picture, scale and size from the shared UI
// definition, and launches it through the inherited fire().
SimpleNoteSprite2* SimpleNoteSprite2::create() {
    return stage::createAutoreleased<SimpleNoteSprite2>();
}

bool SimpleNoteSprite2::init() {
    const AppUIDefinition* ui = AppContext::sharedContext()->sharedAppUIDef();
    return initWithLook(4, {ui->blurPictureC, 250, 3000, 150, 100, ui->blurScaleC, ui->blurSizeC, true});
}

void SimpleNoteSprite2::fireMusicNote(const stage::Vec2& from, int w, int h, int angle) {
    fire(from, w, h, angle);
}
