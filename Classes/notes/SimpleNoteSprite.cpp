// The flying note of the free-play and menu screens.
#include "SimpleNoteSprite.h"

#include "AppContext.h"
#include "AppUIDefinition.h"

// Sets up a flying note of type 2 with a picture, scale and size from the shared UI definition,
// and passes each launch unchanged to the inherited fire().
SimpleNoteSprite* SimpleNoteSprite::create() {
    return stage::createAutoreleased<SimpleNoteSprite>();
}

bool SimpleNoteSprite::init() {
    const AppUIDefinition* ui = AppContext::sharedContext()->sharedAppUIDef();
    return initWithLook(2, {ui->blurPictureB, 250, 3000, 100, 90, ui->blurScaleB, ui->blurSizeB, false});
}

void SimpleNoteSprite::fireMusicNote(const stage::Vec2& from, int w, int h, int angle) {
    fire(from, w, h, angle);
}
