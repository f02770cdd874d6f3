// Developer scene "lanes": the lane manager hosted as the game scene hosts it.
#include "LaneShowcase.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "AppContext.h"
#include "MidiEvent.h"
#include "PianoPlayer.h"
#include "SceneManager.h"
#include "notes/NoteSpriteManager2.h"
#include "notes/PianoKeyboard.h"
#include "notes/ScoreEventCode.h"
#include "stage/Director.h"
#include "stage/Scene.h"

namespace {

constexpr int kDrumKit = 128;     // the drum kit's instrument id
constexpr int kDrumCopyMs = 200;  // drum blocks never hold

// Splits "a,b,c" at the commas.
std::vector<std::string> splitArgs(const std::string& args) {
    std::vector<std::string> parts;
    std::stringstream text(args);
    for (std::string part; std::getline(text, part, ',');) parts.push_back(part);
    return parts;
}

// The number in text, or `fallback` when it is empty; false when it is not a number.
bool numberOf(const std::vector<std::string>& parts, size_t i, int fallback, int& out) {
    out = fallback;
    if (i >= parts.size() || parts[i].empty()) return true;
    char* end = nullptr;
    out = int(std::strtol(parts[i].c_str(), &end, 10));
    return end && *end == '\0';
}

}  // namespace

// The scene for "PATH[,MODE[,STYLE]]"; null with a message when the arguments or the song are bad.
stage::Scene* LaneShowcase::createScene(const std::string& args, std::string& error) {
    const std::vector<std::string> parts = splitArgs(args);
    int mode = 0, style = 0;
    if (parts.empty() || parts[0].empty()) {
        error =
            "lanes: give a song, e.g. --open lanes:song.mid,2,0 (path, play mode, style 0 lanes or 1 "
            "keyboard)";
        return nullptr;
    }
    if (!numberOf(parts, 1, PlayModeNonStop, mode) || !numberOf(parts, 2, 0, style) || mode < PlayModeWait ||
        mode > PlayModeRecording || style < 0 || style > 1) {
        error = "lanes: the play mode must be 1 to 9 and the style 0 or 1";
        return nullptr;
    }
    auto* layer = new LaneShowcase();
    if (!layer->init(parts[0], mode, style, error)) {
        delete layer;
        return nullptr;
    }
    return SceneManager::wrapLayer(layer);
}

// Lanes over 0.9 of the height (a square in landscape), the keyboard below them in its style, then the song.
bool LaneShowcase::init(const std::string& path, int mode, int style, std::string& error) {
    if (!stage::Layer::init()) return false;
    AppContext* context = AppContext::sharedContext();
    player = context->sharePianoPlayer();
    if (!player->loadMusic(path.c_str(), false, 0, 0, false)) {
        error = "lanes: cannot read the song " + path;
        return false;
    }
    const stage::Size win = stage::Director::shared()->getWinSize();
    const bool landscape = win.width > win.height;
    manager = NoteSpriteManager2::create(false);
    manager->scoreReceiver = this;
    addChild(manager, 1);
    const float width = landscape ? float(int(0.9f * win.height)) : win.width;
    manager->setDisplayRect(stage::Rect(win.width / 2, win.height / 2, width, 0.9f * win.height));
    if (style == 1)
        buildKeyboard(width, win.height);
    else
        manager->showVerticalLine(true);
    if (player->getParent()) player->removeFromParentAndCleanup(false);
    addChild(player);
    player->delegate = this;
    context->commandTarget = this;
    player->setAutoPlay(mode);
    player->melodySilenced = true;
    player->startPlay(false);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

// The keyboard at the bottom as the game scene sizes it, the lanes above it; the keys' aims are logged
// (pitch class, x, y) for scripts that press them.
void LaneShowcase::buildKeyboard(float width, float height) {
    const stage::Size win = stage::Director::shared()->getWinSize();
    AppContext* context = AppContext::sharedContext();
    const bool drums = context->getInstrument() == kDrumKit;
    const bool landscape = win.width > win.height;
    const float keysWide = landscape && drums ? 0.8f * win.height : win.width;
    const float keysHigh =
        landscape ? (drums ? 0.6f * 0.8f : 0.4f) * win.height : (drums ? 0.6f : 0.5f) * win.width;
    const stage::Rect keys(win.width / 2, keysHigh / 2, keysWide, keysHigh);
    keyboard = PianoKeyboard::create();
    keyboard->setKeyboardRectEx(keys, context->keyboardWhiteKeys, context->keyboardCentreNote);
    keyboard->setDelegate(this);
    addChild(keyboard);
    if (drums) {
        keyboard->setDrumLayout(keys, stage::Vec2(), false);
    } else {
        keyboard->setPianoPlayLayout(keys, stage::Vec2(), false);
        keyboard->setKeyEffectsEnabled(false);
    }
    keyboard->setDelegate(this);
    manager->setDisplayRect(
        stage::Rect(win.width / 2, (height - keysHigh) / 2 + keysHigh, width, height - keysHigh));
    manager->keyboard = keyboard;
    for (int pitch = 0; pitch < 12; ++pitch) {
        const stage::Vec2 aim = keyboard->getNormalizeKeyCenterPosition(60 + pitch, true);
        std::printf("lanes: key %d %d %d\n", pitch, int(aim.x), int(aim.y));
    }
}

// The lanes take the song clock, then step; the clock is logged for scripts that aim taps at it.
void LaneShowcase::update(float dt) {
    manager->setPlayTickTime(float(player->playTime));
    manager->updateSprites(dt);
    std::printf("lanes: frame %u clock %d\n", frame++, player->playTime);
    std::fflush(stdout);
}

// Hands the player and the command target back.
void LaneShowcase::onExit() {
    AppContext* context = AppContext::sharedContext();
    if (player->delegate == this) player->delegate = nullptr;
    if (context->commandTarget == this) context->commandTarget = nullptr;
    stage::Layer::onExit();
}

// Touches go to the lanes, which judge them.
void LaneShowcase::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    manager->touchBegan(touches);
}
// Moving fingers drag held blocks.
void LaneShowcase::onTouchesMoved(const std::vector<stage::Touch*>& touches) {
    manager->touchesMoved(touches);
}
// A lifted finger releases held blocks.
void LaneShowcase::onTouchesEnded(const std::vector<stage::Touch*>& touches) {
    manager->touchEnd(touches);
}
// A cancelled touch releases like a lifted one.
void LaneShowcase::onTouchesCancelled(const std::vector<stage::Touch*>& touches) {
    manager->touchEnd(touches);
}

// Copies every coming note into the lanes (drum copies last 200 ms).
void LaneShowcase::playComingNoteNotify(MidiEvent* event) {
    MidiEvent* copy = event->clone();
    if (copy->type != MidiEvent::Beat && AppContext::sharedContext()->getInstrument() == kDrumKit)
        copy->duration = kDrumCopyMs;
    manager->addNote(copy);
    copy->release();
}

// A beat fires a spin sprite at the score corner; at the end the lanes are cleared once, after the pass.
void LaneShowcase::playEvent(int type, int a, int b) {
    if (type == PlayerEventBeat && (a > 0 || b > 0)) {
        const stage::Size win = stage::Director::shared()->getWinSize();
        manager->fireDrumNoteSprite(0.85f * win.width, 0.92f * win.height);
    } else if (type == PlayerEventComplete) {
        player->pausePlay();
        manager->removeAllNote();
        std::printf("lanes: complete clock %d\n", player->playTime);
        std::fflush(stdout);
    }
}

// Prints every score code with the song clock.
void LaneShowcase::playCommand(int command, int param) {
    if (command != ScoreEventCode::kCommand) return;
    std::printf("lanes: score %d clock %d\n", param, player->playTime);
    std::fflush(stdout);
}

// The octave follows the coming notes, then the key is judged.
void LaneShowcase::pianoKeyDown(int note) {
    keyboard->adjustNoteBaseByNote(manager->getTheClosestNote(float(player->playTime)) + player->noteOffset);
    manager->handlePianoKeyDown(note);
}

// A key let go releases its blocks or stops its note.
void LaneShowcase::pianoKeyUp(int note) {
    manager->handlePianoKeyUp(note);
}
