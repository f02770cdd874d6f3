// Fixture of the lane tests: a running scene holding a manager over the 480 x 720 area of a 480 x 800
// window, the shared player with a clock the test sets, and a receiver that records every score code.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "AppContext.h"
#include "AppContextDelegate.h"
#include "MidiEvent.h"
#include "PianoPlayer.h"
#include "PianoPlayerDelegate.h"
#include "core/FreshAppTest.h"
#include "notes/NoteSprite2.h"
#include "notes/NoteSpriteManager2.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Random.h"
#include "stage/Scene.h"
#include "stage/TextureCache.h"
#include "stage/Touch.h"

namespace lanetest {

// Records the code of every play command 117; may run a hook on each.
class ScoreLog : public AppContextDelegate {
public:
    std::vector<int> codes;           // in order
    std::function<void(int)> onCode;  // called after recording, when set

    void playCommand(int command, int param) override {
        if (command != 117) return;
        codes.push_back(param);
        if (onCode) onCode(param);
    }
    // How often code was sent.
    int count(int code) const { return int(std::count(codes.begin(), codes.end(), code)); }
    // The codes of one kind.
    std::vector<int> ofKind(int kind) const {
        std::vector<int> out;
        for (int code : codes)
            if (code / 1000 == kind) out.push_back(code);
        return out;
    }
};

// Records the notes the player sounds on its own (keys, drums): note, duration and channel.
class SoundLog : public PianoPlayerDelegate {
public:
    struct Sound {
        int note, duration, channel;  // as handed to the delegate
        bool operator==(const Sound&) const = default;
    };
    std::vector<Sound> sounds;  // in order

    void playNoteNotify(MidiEvent* event) override {
        sounds.push_back({event->note, event->duration, event->channel});
    }
    // How often that sound was made.
    int count(Sound sound) const { return int(std::count(sounds.begin(), sounds.end(), sound)); }
};

class LaneTest : public FreshAppTest {
protected:
    AppContext* context = nullptr;
    PianoPlayer* player = nullptr;
    stage::Scene* scene = nullptr;
    NoteSpriteManager2* manager = nullptr;
    ScoreLog log;
    SoundLog sounds;                                   // the player's delegate
    std::vector<stage::RefPtr<stage::Touch>> touches;  // kept alive for the test

    void SetUp() override {
        FreshAppTest::SetUp();
        setenv("MELVARIN_AUDIO", "offline", 1);
        stage::FileUtils::shared()->setSearchPaths({dir, std::string(MELVARIN_ASSET_DIR) + "/"});
        stage::Random::reset();
        context = AppContext::sharedContext();
        context->commandTarget = &log;
        player = context->sharePianoPlayer();
        player->playMode = PlayModeNonStop;
        player->delegate = &sounds;
        scene = stage::Scene::create();
        stage::Director::shared()->runWithScene(scene);
        stage::Director::shared()->stepFrame(0);
        manager = NoteSpriteManager2::create(false);
        manager->scoreReceiver = &log;
        scene->addChild(manager);
        manager->setDisplayRect(stage::Rect(240, 400, 480, 720));
    }

    void TearDown() override {
        context->commandTarget = nullptr;
        player->delegate = nullptr;
        touches.clear();
        FreshAppTest::TearDown();
        // The cache outlives the test: its pictures go with the scene.
        stage::TextureCache::shared()->removeAllTextures();
    }

    // Announces a note (or a beat) as the scene would: the manager takes a copy.
    void add(int time, int note, int duration, int type = MidiEvent::NoteOn) {
        auto* event = new MidiEvent(type);
        event->time = time, event->note = note, event->duration = duration, event->velocity = 100;
        event->role = NoteRoleMelody;
        manager->addNote(event);
        event->release();
    }

    // One host frame: the clock to the manager, its step, then the engine's timers and actions.
    void frame(float ms = 16) {
        manager->setPlayTickTime(float(player->playTime));
        manager->updateSprites(ms / 1000);
        stage::Director::shared()->stepFrame(ms / 1000);
    }
    // Frames of ms each, the clock advancing with them, until the clock reaches `until`.
    void runUntil(int until, float ms = 16) {
        while (player->playTime < until) {
            frame(ms);
            player->playTime += int(ms);
        }
    }

    // A touch at (x, y), kept for the rest of the test.
    stage::Touch* touchAt(float x, float y, int id = 1) {
        auto* touch = new stage::Touch();
        touch->setTouchInfo(id, x, y);
        touches.emplace_back(touch);
        touch->release();
        return touch;
    }
    // Judges one touch set.
    void tap(std::vector<stage::Touch*> set) { manager->touchBegan(set); }
    void tap(float x, float y) { tap({touchAt(x, y)}); }

    // The i-th pooled block.
    NoteSprite2* block(size_t i) const { return manager->getBlocks().at(i); }
    // Attached blocks.
    int attached() const {
        int n = 0;
        for (NoteSprite2* b : manager->getBlocks().items()) n += b->getParent() != nullptr;
        return n;
    }
};

}  // namespace lanetest
