// The pooled status texts, flying notes and bursts.
#include "SimpleSpriteBase.h"

#include "InfoSprite.h"
#include "NoteVisualSprite.h"
#include "SimpleNoteSprite.h"
#include "SimpleNoteSprite2.h"

// Builds a fresh sprite of the class that a type number stands for; nothing is kept here, so the
// caller must retain the result to reuse it.
SimpleSpriteBase* SimpleSpriteBase::initSpriteWithType(int type) {
    switch (type) {
        case 1:
            return InfoSprite::create();
        case 2:
            return SimpleNoteSprite::create();
        case 3:
            return NoteVisualSprite::create();
        case 4:
            return SimpleNoteSprite2::create();
        default:
            return nullptr;
    }
}
