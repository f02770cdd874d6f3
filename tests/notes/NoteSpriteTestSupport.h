// Fixture of the falling-note tests: a fresh context over the built assets at 480 x 800, a running scene
// whose layer takes the sprites, a test process clock, and builders of note events.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MidiEvent.h"
#include "NoteRole.h"
#include "PianoPlayer.h"
#include "core/FreshAppTest.h"
#include "notes/NoteSprite.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Layer.h"
#include "stage/Random.h"
#include "stage/Scene.h"
#include "stage/TextureCache.h"

class PianoKeyboard;

namespace notetest {

// The process time the tests set, in seconds.
inline double testClockSeconds = 1000;

inline double testClock() {
    return testClockSeconds;
}

// A melody note-on event (autoreleased).
inline MidiEvent* makeNote(int note, int time, int duration = 300, int role = NoteRoleMelody) {
    auto* event = new MidiEvent(MidiEvent::NoteOn);
    event->note = note;
    event->time = time;
    event->duration = duration;
    event->velocity = 80;
    event->role = role;
    event->autorelease();
    return event;
}

class NoteSpriteTest : public FreshAppTest {
protected:
    stage::Scene* scene = nullptr;  // the running scene
    stage::Layer* layer = nullptr;  // the scene's layer the sprites go into

    void SetUp() override {
        setenv("MELVARIN_AUDIO", "offline", 1);
        FreshAppTest::SetUp();
        stage::FileUtils::shared()->setSearchPaths({dir, std::string(MELVARIN_ASSET_DIR) + "/"});
        stage::Random::reset();
        testClockSeconds = 1000;
        AppContext::setProcessClockForTesting(testClock);
        scene = stage::Scene::create();
        layer = stage::Layer::create();
        scene->addChild(layer);
        stage::Director::shared()->runWithScene(scene);
        stage::Director::shared()->stepFrame(0);
    }

    void TearDown() override {
        AppContext::setProcessClockForTesting(nullptr);
        FreshAppTest::TearDown();
        // The cache outlives the test: its pictures would stay behind as leaks.
        stage::TextureCache::shared()->removeAllTextures();
    }

    // A sprite of the factory type for the event, in the layer, reset and placed at `tick`.
    template <class T = NoteSprite>
    T* place(int type, MidiEvent* event, float tick, PianoKeyboard* keyboard = nullptr,
             bool demoLook = false) {
        NoteSprite* sprite = NoteSprite::createNoteSprite(type);
        event->cloneToEvent(sprite->event);
        sprite->demoLook = demoLook;
        layer->addChild(sprite, 15);
        sprite->setLyricsWord(event->lyricWord);
        sprite->resetSprite();
        sprite->initSprite(tick, freePlayArea(), keyboard, stage::Vec2());
        return static_cast<T*>(sprite);
    }
    // Frames of dt seconds on the sprite, the song clock moving with them from `tick`.
    static void advance(NoteSprite* sprite, float& tick, int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            tick += dt * 1000;
            sprite->updateSprite(dt, tick);
        }
    }

    AppContext* context() { return AppContext::sharedContext(); }
    AppUIDefinition* ui() { return context()->sharedAppUIDef(); }
    PianoPlayer* player() { return context()->sharePianoPlayer(); }
    // The free-play note area at 480 x 800: centre (240, 560), 480 x 560.
    static stage::Rect freePlayArea() { return stage::Rect(240, 560, 480, 560); }
};

}  // namespace notetest
