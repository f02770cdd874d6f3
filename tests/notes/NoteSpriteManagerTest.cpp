// The note manager: sprite kinds by play mode and instrument, flags, placement and expiry, touches in
// non-stop play, ripples on the process clock and the spin sprite's replacement.
#include <gtest/gtest.h>

#include <typeinfo>

#include "NoteSpriteTestSupport.h"
#include "notes/HitSprite.h"
#include "notes/NoteSpriteBlock.h"
#include "notes/NoteSpriteBubble.h"
#include "notes/NoteSpriteCircle.h"
#include "notes/NoteSpriteDrum.h"
#include "notes/NoteSpriteFlute.h"
#include "notes/NoteSpriteFluteCircle.h"
#include "notes/NoteSpriteFly.h"
#include "notes/NoteSpriteGuitarStar.h"
#include "notes/NoteSpriteManager.h"
#include "notes/NoteSpriteStar.h"
#include "notes/PianoKeyboard.h"
#include "notes/SpinSpriteEx.h"

using notetest::makeNote;

namespace {

class NoteSpriteManagerTest : public notetest::NoteSpriteTest {
protected:
    NoteSpriteManager* manager = nullptr;  // under test, retained

    void SetUp() override {
        NoteSpriteTest::SetUp();
        manager = NoteSpriteManager::create(false);
        ASSERT_NE(manager, nullptr);
        manager->retain();
        manager->setLayer(layer);
        manager->setDisplayRect(freePlayArea());
        manager->addSpinSprite(stage::Vec2(240, 560));
    }

    void TearDown() override {
        manager->release();
        NoteSpriteTest::TearDown();
    }

    // Plays `frames` frames of dt seconds, moving the song clock along.
    void run(int frames, float dt, float& tick) {
        for (int i = 0; i < frames; ++i) {
            tick += dt * 1000;
            manager->setPlayTickTime(tick);
            manager->updateSprites(dt);
        }
    }

    // The sprites currently in the layer.
    int shown() const {
        int count = 0;
        for (NoteSprite* sprite : manager->getNoteSprites())
            if (sprite->getParent() == layer) ++count;
        return count;
    }
};

TEST_F(NoteSpriteManagerTest, KindFollowsPlayModeInstrumentKeyboardAndStyle) {
    struct Case {
        int mode, instrument, style;
        bool keyboard;
        int type;
    };
    const Case cases[] = {
        {PlayModeFree, 0, 0, false, 10},     {PlayModePlayback, 131, 0, true, 10},
        {PlayModeNonStop, 24, 0, true, 5},   {PlayModeDemo, 26, 0, false, 5},
        {PlayModeNonStop, 128, 0, false, 2}, {PlayModeNonStop, 128, 1, true, 10},
        {PlayModePreview, 128, 1, true, 2},  {PlayModeNonStop, 0, 0, true, 6},
        {PlayModeNonStop, 131, 0, true, 6},  {PlayModeNonStop, 0, 0, false, 0},
        {PlayModeNonStop, 46, 0, false, 3},  {PlayModeNonStop, 108, 0, false, 3},
        {PlayModeNonStop, 131, 0, false, 1}, {PlayModeNonStop, 132, 0, false, 1},
        {PlayModeNonStop, 130, 0, false, 4}, {PlayModeNonStop, 140, 0, false, 4},
        {PlayModeNonStop, 150, 0, false, 4}, {PlayModeNonStop, 40, 0, false, 0},
    };
    PianoKeyboard* keyboard = PianoKeyboard::create();
    for (const Case& c : cases) {
        player()->playMode = c.mode;
        context()->setInstrument(c.instrument);
        context()->keyboardPlayStyle = c.style;
        manager->setKeyboard(c.keyboard ? keyboard : nullptr);
        EXPECT_EQ(manager->noteSpriteType(), c.type)
            << "mode " << c.mode << " instrument " << c.instrument << " style " << c.style;
    }
}

TEST_F(NoteSpriteManagerTest, FactoryMakesTheVariantOfEachType) {
    EXPECT_EQ(typeid(*NoteSprite::createNoteSprite(1)), typeid(NoteSpriteFlute));
    EXPECT_EQ(typeid(*NoteSprite::createNoteSprite(2)), typeid(NoteSpriteDrum));
    EXPECT_EQ(typeid(*NoteSprite::createNoteSprite(3)), typeid(NoteSpriteCircle));
    EXPECT_EQ(typeid(*NoteSprite::createNoteSprite(4)), typeid(NoteSpriteFluteCircle));
    EXPECT_EQ(typeid(*NoteSprite::createNoteSprite(5)), typeid(NoteSpriteGuitarStar));
    EXPECT_EQ(typeid(*NoteSprite::createNoteSprite(6)), typeid(NoteSpriteBlock));
    EXPECT_EQ(typeid(*NoteSprite::createNoteSprite(7)), typeid(NoteSpriteFly));
    EXPECT_EQ(typeid(*NoteSprite::createNoteSprite(10)), typeid(NoteSpriteStar));
    EXPECT_EQ(typeid(*NoteSprite::createNoteSprite(0)), typeid(NoteSpriteBubble));
    EXPECT_EQ(typeid(*NoteSprite::createNoteSprite(42)), typeid(NoteSpriteBubble));
}

TEST_F(NoteSpriteManagerTest, FlagsFollowPlayModeAndDrumKit) {
    struct Case {
        int mode, instrument;
        bool demoLook, autoRelease;
    };
    const Case cases[] = {
        {PlayModePreview, 0, true, true},    {PlayModeDemo, 0, false, true},
        {PlayModePlayback, 0, false, true},  {PlayModeNonStop, 0, false, false},
        {PlayModeNonStop, 128, false, true}, {PlayModeWait, 128, false, true},
    };
    for (const Case& c : cases) {
        manager->removeAllNote();
        player()->playMode = c.mode;
        context()->setInstrument(c.instrument);
        manager->addNote(makeNote(60, 2000));
        ASSERT_EQ(manager->getNoteSprites().count(), 1u);
        NoteSprite* sprite = manager->getNoteSprites()[0];
        EXPECT_EQ(sprite->demoLook, c.demoLook) << "mode " << c.mode << " instrument " << c.instrument;
        EXPECT_EQ(sprite->autoRelease, c.autoRelease) << "mode " << c.mode << " instrument " << c.instrument;
    }
}

TEST_F(NoteSpriteManagerTest, AddedNoteJoinsTheLayerAndExpiresAfterLookAheadAndSlack) {
    player()->playMode = PlayModeNonStop;
    MidiEvent* event = makeNote(60, 1000);
    static const char word[] = "la";
    event->lyricWord = word;
    manager->addNote(event);
    ASSERT_EQ(manager->getNoteSprites().count(), 1u);
    NoteSprite* sprite = manager->getNoteSprites()[0];
    EXPECT_EQ(sprite->getParent(), layer);
    EXPECT_EQ(sprite->getZOrder(), 15);
    EXPECT_EQ(sprite->beamOrigin, stage::Vec2(240, 560));
    EXPECT_EQ(sprite->event->note, 60);
    EXPECT_EQ(sprite->event->lyricWord, nullptr) << "the copy must not keep the announcement's word";
    // Expiry: tick > 1000 + 3000 + 1500.
    manager->setPlayTickTime(5500);
    manager->updateSprites(0.016f);
    EXPECT_EQ(sprite->getParent(), layer);
    manager->setPlayTickTime(5501);
    manager->updateSprites(0.016f);
    EXPECT_EQ(sprite->getParent(), nullptr);
}

TEST_F(NoteSpriteManagerTest, PastNoteIsNeitherShownNorGivenASpinSprite) {
    player()->playMode = PlayModeFree;
    manager->setPlayTickTime(2000);
    manager->addNote(makeNote(60, 1500));
    ASSERT_EQ(manager->getNoteSprites().count(), 1u);
    NoteSprite* sprite = manager->getNoteSprites()[0];
    EXPECT_EQ(sprite->getParent(), nullptr);
    int spinSprites = 0;
    for (stage::Node* child : layer->getChildren())
        if (dynamic_cast<SpinSpriteEx*>(child)) ++spinSprites;
    EXPECT_EQ(spinSprites, 1) << "only the manager's own spin sprite";
    // The free sprite is taken for the next note.
    manager->addNote(makeNote(62, 2500));
    EXPECT_EQ(manager->getNoteSprites().count(), 1u);
    EXPECT_EQ(sprite->getParent(), layer);
}

}  // namespace
