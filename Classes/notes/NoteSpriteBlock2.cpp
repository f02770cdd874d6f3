// A falling lane block: picture, grading, effects, auto tap and hold path.
#include "NoteSpriteBlock2.h"

#include <cmath>
#include <cstdlib>

#include "AppContext.h"
#include "AppContextDelegate.h"
#include "AppUIDefinition.h"
#include "DrumPicture.h"
#include "MySpriteEx.h"
#include "NoteDragSpriteBlock2.h"
#include "PianoKeyboard.h"
#include "PianoPlayer.h"
#include "ScoreEventCode.h"
#include "stage/Actions.h"

namespace {

const char* const kAutoStepKey = "autoTapStep";  // the 0.03 s step along a hold path
const char* const kAutoEndKey = "autoTapEnd";    // the 0.2 s finger of a block without a path
constexpr float kAutoStepSeconds = 0.03f;        // interval of the auto step
constexpr float kAutoTapSeconds = 0.2f;          // a finger without a path stays this long

// The shared song player that sounds the block's notes.
PianoPlayer* player() {
    return AppContext::sharedContext()->sharePianoPlayer();
}

// True for the guitars, the harp and instrument 108, whose blocks are spinning stars.
bool isStarInstrument(int instrument) {
    return instrument == 24 || instrument == 26 || instrument == 46 || instrument == 108;
}

// Fade, grow by `grow` and sink by `sink` points, all over `seconds` (the sinking over 0.5 s).
stage::FiniteTimeAction* fadeAway(stage::Node* node, float seconds, float grow, float sink) {
    return stage::Spawn::create(
        {stage::FadeOut::create(seconds),
         stage::ScaleTo::create(seconds, node->getScaleX() * grow, node->getScaleY() * grow),
         stage::MoveBy::create(0.5f, stage::Vec2(0, -sink))});
}

}  // namespace

// A zeroed block, autoreleased; null when its picture cannot be made.
NoteSpriteBlock2* NoteSpriteBlock2::create() {
    return stage::createAutoreleased<NoteSpriteBlock2>();
}

// The drum picture of a General MIDI note, or "" for a note without one.
std::string NoteSpriteBlock2::drumPicture(int note) {
    return drumNotePicture(note, "");
}

// Position (0, 0), no decorations; the main picture at z 2.
bool NoteSpriteBlock2::init() {
    if (!NoteSprite2::init()) return false;
    fadeLength = int(100 * uiDef->uiScale);
    return initSprite();
}

// The main picture "button_orange.png" at z 2.
bool NoteSpriteBlock2::initSprite() {
    mainSprite = MySpriteEx::create("button_orange.png");
    if (!mainSprite) return false;
    addChild(mainSprite.get(), 2);
    return true;
}

// Empties the block: events, flags, decorations, timers and hold path; the main picture comes back plain.
void NoteSpriteBlock2::resetSprite() {
    NoteSprite2::resetSprite();
    stopAutoTap();
    removeAllChildrenWithCleanup(true);
    drumRing = nullptr;
    fluteGlow = nullptr;
    if (dragPath) dragPath->resetSprite();
    dragPath = nullptr;
    mainSprite->stopAllActions();
    mainSprite->setColor(stage::Color3B{255, 255, 255});
    mainSprite->setRotation(0);
    mainSprite->setOpacity(255);
    mainSprite->setSize(displayHeight, displayHeight);
    addChild(mainSprite.get(), 2);
}

// Adds a clone of the event; the first one fixes the note, its picture and its hold path.
void NoteSpriteBlock2::addEvent(MidiEvent* event) {
    if (!event) return;
    MidiEvent* copy = event->clone();
    copy->flag = 0;
    events.add(copy);
    copy->release();
    if (events.count() > 1) return;
    time = startTime = event->time;
    duration = event->duration;
    note = event->note;
    setPictureOfNote();
    if (duration > kHoldMs) makeDragPath(*event);
}

// Picture and spin by instrument and duration.
void NoteSpriteBlock2::setPictureOfNote() {
    const bool longNote = duration > kHoldMs;
    std::string picture;
    if (instrument == 24 || instrument == 26)
        picture = longNote ? "star_glow_green_128.png" : "star_glow_blue_128.png";
    else if (instrument == 46)
        picture = longNote ? "star_glow_green_128.png" : "star_glow_red_128.png";
    else if (instrument == 108)
        picture = "star_glow_yellow_128.png";
    else if (instrument == kDrumKit)
        picture = drumPicture(note);
    else if (instrument < kFluteStyle)
        picture = longNote ? "button_blue.png" : "button_orange.png";
    else
        picture = longNote ? "flute_circle_yellow_64.png" : "flute_circle_64.png";
    if (!picture.empty()) mainSprite->changePicture(picture);
    mainSprite->setColor(stage::Color3B{255, 255, 255});
    mainSprite->setSize(displayHeight, displayHeight);
    if (isStarInstrument(instrument))
        mainSprite->runAction(stage::RepeatForever::create(stage::RotateBy::create(8, 360)));
}

// The hold path, a child of the block, with the note copied into it.
void NoteSpriteBlock2::makeDragPath(const MidiEvent& event) {
    dragPath = static_cast<NoteDragSpriteBlock2*>(NoteDragSprite2::createDragSprite(1));
    if (!dragPath) return;
    dragPath->takeNote(instrument, event.note, event.velocity, event.duration, demoFlag, lane, laneCount);
    addChild(dragPath.get(), 1);
}

// Sizes the picture block height square and hands the size to the hold path.
void NoteSpriteBlock2::setDisplaySize(int width, int height) {
    displayWidth = width;
    displayHeight = height;
    displaySize = stage::Size(float(width), float(height));
    mainSprite->setSize(height, height);
    if (dragPath) dragPath->setBlockSize(displaySize, duration);
}

// Moves the pictures; a landing drum block shows its ring, an untouched block below the hit line fades.
void NoteSpriteBlock2::setPosition2(const stage::Vec2& point) {
    position2 = point;
    mainSprite->setPosition(point);
    if (fluteGlow) fluteGlow->setPosition(point);
    updateDrumRing();
    updateFade();
}

// The ring shrinks onto a drum block within int(200 s) above its hit point; elsewhere or once hit it goes.
void NoteSpriteBlock2::updateDrumRing() {
    const int reach = int(200 * uiDef->uiScale);
    const float above = position2.y - hitPoint.y;
    if (instrument != kDrumKit || !isAllUnHit() || above <= 0 || above >= reach || reach <= 0) {
        dropSprite(drumRing);
        return;
    }
    if (!drumRing) {
        drumRing = MySpriteEx::create("ring_128.png");
        if (!drumRing) return;
        addChild(drumRing.get(), 2);
    }
    const int side = int(displayHeight * (1.02f + 1.6f * above / reach));
    drumRing->setSize(side, side);
    drumRing->setPosition(position2);
}

// An untouched block fades out over the fade length once it is half a block below its hit line.
void NoteSpriteBlock2::updateFade() {
    const float limit = hitPoint.y + displayHeight / 2;
    if (!isAllUnHit() || position2.y >= limit || fadeLength <= 0) return;
    const float opacity = 255 - (limit - position2.y) * 255 / fadeLength;
    mainSprite->setOpacity(uint8_t(opacity > 0 ? opacity : 0));
}

// The rectangle of lane width by block height around the block's centre.
bool NoteSpriteBlock2::isHitInSrite(int x, int y) const {
    const stage::Rect area(position2.x - displayWidth / 2, position2.y - displayHeight / 2,
                           float(displayWidth), float(displayHeight));
    return area.containsPoint(stage::Vec2(float(x), float(y)));
}

// Marks the events hit, sounds them, starts the hold, shows the effects and grades the hit.
void NoteSpriteBlock2::hitSprite(long hitTime, bool sound) {
    bool any = false;
    for (MidiEvent* event : events.items()) {
        if (event->flag) continue;
        event->flag = 1;
        any = true;
    }
    mainSprite->setOpacity(255);
    if (any && sound) player()->playMidiEvents(events, instrument);
    if (any && dragPath) {
        dragPath->setPosition2(position2);
        dragPath->startDrag(position2);
    }
    hitReleased = 0;
    if (instrument < kFluteStyle) {
        fireHitSprite();
        if (dragPath)
            held = 1;
        else
            endAutoTap();
    } else {
        held = 1;
        showFluteSpine(true);
    }
    if (keyboardFlag && held)
        startAutoTap(false);
    else if (demoFlag)
        startAutoTap(true);
    const int off = int(std::fabs(float(time) - float(hitTime)));
    if (AppContextDelegate* target = AppContext::sharedContext()->commandTarget)
        target->playCommand(ScoreEventCode::kCommand, ScoreEventCode::forHit(off));
}

// Stops the notes (not for drums), runs the release effect and ends the hold path.
void NoteSpriteBlock2::releaseHit() {
    if (instrument != kDrumKit) player()->stopAllNote(500, 500, 150);
    startHitEffect();
    hitReleased = 1;
    held = 0;
    if (dragPath) dragPath->endDrag(position2);
}

// A finger on a held block pulls it along a path that does not play itself.
void NoteSpriteBlock2::dragingPostion(const stage::Vec2& point) {
    if (!dragPath || dragPath->isMelodic()) return;
    const stage::Vec2 next = dragPath->moveDrag(point);
    if (!(next == stage::Vec2())) setPosition2(next);
}

// A picture sprite of side `side` at the block, added at z; null when the picture is missing.
MySpriteEx* NoteSpriteBlock2::addSquare(const char* file, int side, int z) {
    MySpriteEx* sprite = MySpriteEx::create(file);
    if (!sprite) return nullptr;
    sprite->setSize(side, side);
    sprite->setPosition(position2);
    addChild(sprite, z);
    return sprite;
}

// Removes a decoration sprite and clears its slot.
void NoteSpriteBlock2::dropSprite(stage::RefPtr<MySpriteEx>& sprite) {
    if (sprite) sprite->removeFromParentAndCleanup(true);
    sprite = nullptr;
}

// A bubble of two block heights that fades, grows and sinks; the drum ring goes.
void NoteSpriteBlock2::fireHitSprite() {
    dropSprite(drumRing);
    MySpriteEx* burst = addSquare("bubble-hd.png", 2 * displayHeight, 3);
    if (!burst) return;
    burst->setOpacity(55);
    burst->runAction(stage::Sequence::create(
        {stage::Spawn::create(
             {stage::FadeOut::create(0.4f),
              stage::ScaleTo::create(0.4f, burst->getScaleX() * 2.5f, burst->getScaleY() * 2.5f),
              stage::MoveBy::create(0.5f, stage::Vec2(0, -float(displayHeight / 2)))}),
         stage::CallFunc::create([burst] { burst->removeFromParentAndCleanup(true); })}));
}

// The turning glow of a held flute-style note.
void NoteSpriteBlock2::showFluteSpine(bool show) {
    dropSprite(fluteGlow);
    if (!show) return;
    fluteGlow = addSquare("great128.png", 2 * displayHeight, 2);
    if (fluteGlow) fluteGlow->runAction(stage::RepeatForever::create(stage::RotateBy::create(5, 360)));
}

// The main picture takes its release look and fades away; the glow and the path follow.
void NoteSpriteBlock2::startHitEffect() {
    const float sink = float(displayHeight / 2);
    mainSprite->stopAllActions();
    if (isStarInstrument(instrument) || instrument == kDrumKit || instrument >= kFluteStyle) {
        std::string picture = instrument == kDrumKit      ? drumPicture(note)
                              : instrument >= kFluteStyle ? "flute_circle_hightlight_64.png"
                                                          : "star_glow_red_128.png";
        if (!picture.empty()) mainSprite->changePicture(picture);
        mainSprite->setSize(displayHeight, displayHeight);
        mainSprite->runAction(fadeAway(mainSprite.get(), 0.5f, 2, sink));
    } else {
        mainSprite->changePicture(uiDef->notePictures[3]);
        mainSprite->setScale(uiDef->noteSpriteScaleLarge);
        mainSprite->setColor(stage::Color3B{188, 188, 188});
        mainSprite->runAction(fadeAway(mainSprite.get(), 0.2f, 0.01f, sink));
    }
    if (fluteGlow) {
        fluteGlow->stopAllActions();
        fluteGlow->runAction(fadeAway(fluteGlow.get(), 0.5f, 2, sink));
    }
    if (dragPath) dragPath->startHitEffect();
}

// The finger of two block heights on the key or the block; it steps along a path or lifts after 0.2 s.
void NoteSpriteBlock2::startAutoTap(bool visible) {
    stopAutoTap();
    const stage::Vec2 at = keyboard ? keyboard->getNormalizeKeyCenterPosition(note, true) : position2;
    finger = MySpriteEx::create("finger_tap.png");
    fingerVisible = visible;
    if (finger) {
        finger->setSize(2 * displayHeight, 2 * displayHeight);
        finger->setOpacity(visible ? 200 : 0);
        finger->setPosition(at);
        addChild(finger.get(), 3);
    }
    if (dragPath) {
        autoStepClock = 0;
        schedule([this](float dt) { autoTapStep(dt); }, kAutoStepSeconds, kAutoStepKey);
    } else {
        scheduleOnce([this](float) { endAutoTap(); }, kAutoTapSeconds, kAutoEndKey);
    }
}

// One step: a melodic path only waits for its end; another one moves the block (and a free finger).
void NoteSpriteBlock2::autoTapStep(float dt) {
    if (!dragPath) return endAutoTap();
    if (dragPath->isMelodic()) {
        if (dragPath->isMoveFinish()) endAutoTap();
        return;
    }
    autoStepClock += int(dt * 1000);
    const stage::Vec2 next = dragPath->moveDragStep(autoStepClock);
    if (next == stage::Vec2()) return endAutoTap();
    setPosition2(next);
    if (finger && !keyboard) finger->setPosition(next);
}

// The visible finger lifts away; the timers stop and the block is released.
void NoteSpriteBlock2::endAutoTap() {
    if (finger && fingerVisible) {
        if (!keyboard) finger->setPosition(position2);
        finger->runAction(stage::Spawn::create(
            {stage::FadeOut::create(0.3f),
             stage::ScaleTo::create(0.3f, finger->getScaleX() * 1.5f, finger->getScaleY() * 1.5f)}));
    }
    unschedule(kAutoStepKey);
    unschedule(kAutoEndKey);
    releaseHit();
}

// Drops the auto tap's timers and its finger, so a reused block never inherits them.
void NoteSpriteBlock2::stopAutoTap() {
    unschedule(kAutoStepKey);
    unschedule(kAutoEndKey);
    dropSprite(finger);
    fingerVisible = 0;
}
