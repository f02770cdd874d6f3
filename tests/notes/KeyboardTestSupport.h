// Test support for the on-screen keyboards: the built asset kit, a running scene at a chosen window
// size, a keyboard on it reporting to a log, and fingers through the real touch dispatcher.
#pragma once

#include <string>
#include <vector>

#include "../core/WidgetTestFixture.h"
#include "AppUIDefinition.h"
#include "notes/PianoKey.h"
#include "notes/PianoKeyDelegate.h"
#include "notes/PianoKeyboard.h"

// Records every delegate call in order: "down N" or "up N".
class KeyLog : public PianoKeyDelegate {
public:
    std::vector<std::string> calls;  // one entry per call

    void pianoKeyDown(int note) override { calls.push_back("down " + std::to_string(note)); }
    void pianoKeyUp(int note) override { calls.push_back("up " + std::to_string(note)); }
    // The calls so far, emptied.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
};

class KeyboardTest : public WidgetTest {
protected:
    PianoKeyboard* keyboard = nullptr;  // on the running scene
    KeyLog log;                         // the keyboard's delegate

    void SetUp() override {
        WidgetTest::SetUp();
        stage::FileUtils::shared()->addSearchPath(MELVARIN_ASSET_DIR);
    }

    // Runs a scene of width x height with the current instrument and a plain piano of 22 keys
    // around 66 in `rect` (centre and size) on it.
    void makeKeyboard(float width, float height, int instrument, const stage::Rect& rect) {
        runScene(width, height);
        AppContext::sharedContext()->setInstrument(instrument);
        keyboard = PianoKeyboard::create();
        keyboard->setKeyboardRectEx(rect, 22, 66);
        keyboard->setDelegate(&log);
        scene->addChild(keyboard);
    }

    // A portrait window with the game mode's keyboard strip (width W, height W / 2).
    void makePortrait(int instrument = 0) {
        makeKeyboard(480, 800, instrument, stage::Rect(240, 120, 480, 240));
    }

    // Lets every fly-in end.
    void settle() { frames(40, 1 / 30.0f); }

    // The keys in order.
    std::vector<PianoKey*> keys() const { return keyboard->getKeys()->items(); }

    // A key's sprite position, which is where a finger finds it.
    static stage::Vec2 at(PianoKey* key) { return key->getKeyPosition(); }

    stage::TouchDispatcher* fingers() { return touches(); }
};
