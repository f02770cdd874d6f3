// The drum note: pictures and columns by pad, the preview's narrower row, and waiting on the pads.
#include <gtest/gtest.h>

#include "MySpriteEx.h"
#include "NoteSpriteTestSupport.h"
#include "notes/NoteSpriteDrum.h"
#include "notes/PianoKeyboard.h"
#include "stage/TextureCache.h"

using notetest::makeNote;

namespace {

// Places drum notes under instrument 128 and checks them in two situations. Without pads a note
// gets a vertical track whose column depends on its pad and on the play mode; with pads it stands
// on its pad's centre instead. Several tests reuse one sprite by overwriting its event and
// resetting it, which shows what carries over from the previous note and what does not.
class NoteSpriteDrumTest : public notetest::NoteSpriteTest {
protected:
    void SetUp() override {
        NoteSpriteTest::SetUp();
        context()->setInstrument(128);
    }
    // Builds a note with time 3000 and places it as of tick; null pads selects the free columns.
    NoteSpriteDrum* drum(int note, float tick = 0, PianoKeyboard* pads = nullptr) {
        return place<NoteSpriteDrum>(2, makeNote(note, 3000), tick, pads);
    }
    // The cache hands back the same texture object for the same file, so comparing pointers is
    // enough to identify a picture.
    static stage::Texture2D* texture(const char* file) {
        return stage::TextureCache::shared()->addImage(file);
    }
};

TEST_F(NoteSpriteDrumTest, EachPadHasItsColumnAndPicture) {
    struct Case {
        int note, x, xPreview;
        const char* picture;
    };
    // Eight columns, 40 apart from 192 in normal play (192 + 7 x 40 = 472) and 35 apart from 255
    // in the preview (255 + 7 x 35 = 500). Related notes share a column, and 42 shares the stick's
    // column while using a hi-hat picture.
    const Case cases[] = {
        {36, 192, 255, "drum128_bass1.png"},         {35, 232, 290, "drum128_bass2.png"},
        {38, 272, 325, "drum128_snare.png"},         {40, 272, 325, "drum128_snare.png"},
        {37, 312, 360, "drum128_stick.png"},         {43, 352, 395, "drum128_lowtom_1.png"},
        {41, 352, 395, "drum128_lowtom_1.png"},      {47, 392, 430, "drum128_midtom_1.png"},
        {45, 392, 430, "drum128_midtom_1.png"},      {50, 432, 465, "drum128_hitom_1.png"},
        {48, 432, 465, "drum128_hitom_1.png"},       {49, 472, 500, "crambal128_closed_hihat.png"},
        {46, 472, 500, "crambal128_open_hihat.png"}, {52, 472, 500, "crambal128_crymbal.png"},
        {57, 472, 500, "crambal128_crymbal.png"},    {42, 312, 360, "crambal128_closed_hihat.png"},
    };
    for (bool preview : {false, true}) {
        // Set before the notes are placed, because placement fixes the track.
        player()->playMode = preview ? PlayModePreview : PlayModeNonStop;
        for (const Case& c : cases) {
            NoteSpriteDrum* sprite = drum(c.note);
            int x = preview ? c.xPreview : c.x;
            EXPECT_EQ(sprite->getTrack().start, stage::Vec2(x, 860)) << c.note << " preview " << preview;
            EXPECT_EQ(sprite->getTrack().end, stage::Vec2(x, 280)) << c.note << " preview " << preview;
            EXPECT_EQ(sprite->getPicture()->getTexture(), texture(c.picture)) << c.note;
        }
    }
}

TEST_F(NoteSpriteDrumTest, UnknownNoteKeepsThePreviousPictureInTheMiddleColumn) {
    NoteSpriteDrum* sprite = drum(38);
    // The event is overwritten in place before the reset and the new placement, so both work with
    // note 39. That note has no picture of its own, so the snare's stays, and its column is the
    // fourth, 192 + 3 x 40 = 312.
    makeNote(39, 3000)->cloneToEvent(sprite->event);
    sprite->resetSprite();
    sprite->initSprite(0, freePlayArea(), nullptr, stage::Vec2());
    EXPECT_EQ(sprite->getPictureName(), "drum128_snare.png");
    EXPECT_EQ(sprite->getTrack().end.x, 312);
}

TEST_F(NoteSpriteDrumTest, OnThePadsTheNoteWaitsWhileItsBubbleGrows) {
    PianoKeyboard* pads = PianoKeyboard::create();
    stage::Rect strip(240, 120, 480, 240);
    pads->setKeyboardRectEx(strip, 22, 66);
    pads->setDrumLayout(strip, stage::Vec2(), false);
    layer->addChild(pads);
    // 57 has no pad of its own: it takes the crash cymbal's (49) place and size.
    for (int note : {38, 57}) {
        NoteSpriteDrum* sprite = drum(note, 0, pads);
        int pad = PianoKeyboard::convertToPlaybaleNote(note);
        stage::Vec2 padCentre = pads->getNormalizeKeyCenterPosition(pad, false);
        // Guards the comparison that follows: a zero centre would mean the converted note has no
        // pad in this layout.
        ASSERT_NE(padCentre, stage::Vec2()) << note;
        EXPECT_EQ(sprite->getPosision(), stage::Vec2(std::trunc(padCentre.x), std::trunc(padCentre.y)));
        float width = pads->getKeyRectByNote(pad).size.width;
        ASSERT_GT(width, 0) << note;
        // The bubble is sized from the pad, one and a half times its width cut to whole points;
        // the tolerance absorbs rounding in the scale.
        EXPECT_NEAR(sprite->getBubble()->getScale() * sprite->getBubble()->getContentSize().width,
                    static_cast<int>(1.5f * width), 0.5f);
        float tick = 0;
        // 180 steps of 16 ms stop short of the note's time of 3000, so the note must not have
        // moved from the pad.
        advance(sprite, tick, 180, 0.016f);  // up to 2880 ms
        EXPECT_EQ(sprite->getPosision(), stage::Vec2(std::trunc(padCentre.x), std::trunc(padCentre.y)))
            << note;
        EXPECT_EQ(sprite->getBubble()->getOpacity(), 0) << "the bubble stays transparent until hit";
    }
}

TEST_F(NoteSpriteDrumTest, HitGreysThePictureAndARecycledOneShowsItsOwnColours) {
    NoteSpriteDrum* sprite = drum(36, 2900);
    sprite->hitSprite();
    EXPECT_EQ(sprite->getPicture()->getColor(), (stage::Color3B{188, 188, 188}));
    float tick = 2900;
    advance(sprite, tick, 40, 0.01f);
    // The bubble fades linearly from 165 over 800 ms after the hit. Forty steps of 10 ms leave
    // half of that, 82 after integer division.
    EXPECT_EQ(sprite->getBubble()->getOpacity(), (800 - 400) * 165 / 800);
    advance(sprite, tick, 40, 0.01f);
    EXPECT_EQ(sprite->getParent(), nullptr) << "gone 800 ms after the hit";
    // Reuses the sprite after it has left its parent. The reset alone must undo the grey tint, the
    // fade and the hit flag, or the next note would appear already played.
    makeNote(38, 6000)->cloneToEvent(sprite->event);
    sprite->resetSprite();
    EXPECT_EQ(sprite->getPicture()->getColor(), (stage::Color3B{255, 255, 255}));
    EXPECT_EQ(sprite->getPicture()->getOpacity(), 180);
    EXPECT_FALSE(sprite->isHit());
}

}  // namespace
