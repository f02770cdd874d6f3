// What the held-note sprites share: once hit they stay where they were hit while the note is held, turn a
// rating picture, burn a fire, shrink the long-note tail, and fade out drifting along their path after
// the release.
#include "NoteSpriteHeld.h"

#include <algorithm>
#include <cmath>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MidiEvent.h"
#include "MySpriteEx.h"
#include "NoteSpriteSubFire.h"
#include "PianoKeyboard.h"
#include "stage/LabelTTF.h"

namespace {

constexpr int kShortNoteMs = 500;    // notes up to this long have no tail and release early
constexpr int kSelfHitLateMs = 100;  // a note nobody played is shown as played this late

}  // namespace

NoteSpriteHeld::~NoteSpriteHeld() {
    // Derived parts are already gone at this point, so each subclass has to release its own in its
    // own destructor.
    stopFire();
    for (stage::Node* part :
         {static_cast<stage::Node*>(ratePicture), static_cast<stage::Node*>(lyricLabel)}) {
        if (!part) continue;
        part->removeFromParentAndCleanup(true);
        part->release();
    }
}

bool NoteSpriteHeld::init() {
    if (!NoteSprite::init()) return false;
    AppContext* context = AppContext::sharedContext();
    uiDefinition = context->sharedAppUIDef();
    track.lookAhead = context->noteLeadTime;
    partScale = uiDefinition->noteBlockScale * style.partFactor;
    ratePicture = MySpriteEx::create("great128.png");
    if (!ratePicture || !beam.init(uiDefinition->notePictures[2], uiDefinition->noteSpriteScale))
        return false;
    ratePicture->retain();
    ratePicture->setScale(partScale);
    addChild(ratePicture, 3);
    lyricLabel = stage::LabelTTF::create("", "", partScale * 18);
    lyricLabel->retain();
    lyricLabel->setOpacity(0);
    addChild(lyricLabel, 4);
    return true;
}

bool NoteSpriteHeld::initSprite(float tick, const stage::Rect& noteArea, PianoKeyboard* keyboard,
                                const stage::Vec2& point) {
    currentTick = tick;
    area = noteArea;
    stillPositionA = point;
    direction = 1;
    if (keyboard)
        aimAtKeyboard(keyboard, area);
    else
        track.setColumn(area, NoteTrack::columnX(area, event->note, 35, style.columnCount));
    // Event and track have to be set by now: colours depend on the duration, and the drift speed
    // on the track's start and end.
    colourByLength(event->duration > kShortNoteMs);
    afterHitVelocity = track.driftSpeed(showDuration);
    return placeOnTrack(track, tick);
}

void NoteSpriteHeld::aimAtKeyboard(PianoKeyboard* keyboard, const stage::Rect& noteArea) {
    // The key centre's column, from the area's top to its bottom.
    track.end = keyboard->getNormalizeKeyCenterPosition(event->note, false);
    track.start = stage::Vec2(track.end.x, noteArea.origin.y + noteArea.size.height / 2);
    track.end.y = noteArea.origin.y - noteArea.size.height / 2;
}

void NoteSpriteHeld::resetSprite() {
    beam.reset(demoLook, style.beamTime, {255, 255, 255});
    hit = beamShown = hitByUser = false;
    lyricLabel->setOpacity(0);
    lyricLabel->setColor({255, 255, 255});
    lyricLabel->setScale(1);
    spin.drop();
    // Set to 0 before the parts are shown below, as a subclass may decide by the tail whether to
    // show its bar.
    tailLength = 0;
    // A recycled note ends what its last hold left burning, as a release would.
    stopFire();
    releaseParts();
    fadeElapsed = 0;
    afterHitElapsed = 0;
    // In the demo look the parts stay hidden until hitSprite shows them.
    setNotePartsVisible(!demoLook);
    ratePicture->changePicture("great128.png");
    ratePicture->setRotation(0);
    ratePicture->setColor(rateColour());
    // Has to follow setNotePartsVisible, which may just have shown the rating picture; that one
    // appears only with the hit.
    ratePicture->setVisible(false);
    resetParts();
}

void NoteSpriteHeld::setLyricsWord(const char* word) {
    // A null or empty word clears the label. resetSprite does not touch this flag, so a recycled
    // note keeps its word until this is called again.
    hasWord = word && *word;
    lyricLabel->setString(hasWord ? word : "");
}

void NoteSpriteHeld::setStillPosition(const stage::Vec2& a, const stage::Vec2& b) {
    stillPositionA = a;
    stillPositionB = b;
}

void NoteSpriteHeld::addDrumEffect(int weight) {
    drumWeight = weight;
    // The spin is attached to the note's parent, not to the note, so setPosition has to make it
    // follow.
    spin.attach(getParent(), position, static_cast<int>(uiDefinition->spinSize * 0.4f));
}

bool NoteSpriteHeld::isHitInSrite(int x, int y) {
    return std::trunc(position.distance(stage::Vec2(x, y))) < uiDefinition->spinSize * 1.5f;
}

void NoteSpriteHeld::setMatchRate(int percent) {
    // Both limits are exclusive: 91 is great, 90 is good, 81 is good and 80 is just.
    const char* picture = percent > 90 ? "great128.png" : percent > 80 ? "good128.png" : "just128.png";
    ratePicture->changePicture(picture);
}

void NoteSpriteHeld::setPosition(const stage::Vec2& point) {
    position = point;
    track.position = point;
    spin.follow(point);
    lyricLabel->setPosition(point);
    if (fire) fire->setPosition(point);
    // A dt of 0 lays the parts out again without shrinking the tail, so several moves in a frame
    // do not shorten it twice.
    updateNotePartsPosition(point, 0);
}

void NoteSpriteHeld::updateNotePartsPosition(const stage::Vec2& point, float dt) {
    updateTail(dt);
    layoutParts(point);
}

void NoteSpriteHeld::updateTail(float dt) {
    float duration = static_cast<float>(event->duration);
    if (event->duration <= kShortNoteMs) {
        tailLength = 0;
        return;
    }
    // Time left until the note ends, counted from currentTick, which updateSprite therefore sets
    // before anything else.
    float left = std::max(0.0f, duration + (event->time - currentTick));
    // Before the note is due the tail has its full length, the distance a note travels in its
    // duration: 1000 ms with a height of 600 and a look-ahead of 3000 gives 200. Afterwards each
    // frame takes off its share of the time left: a tail of 160 with 800 ms left loses 3.2 in 16
    // ms. In the last 10 ms it is 0.
    if (left >= duration && left > 0)
        tailLength = duration * area.size.height / track.lookAhead;
    else if (left > 10)
        tailLength = std::max(0.0f, tailLength - tailLength / left * dt * 1000);
    else
        tailLength = 0;
}

void NoteSpriteHeld::layoutParts(const stage::Vec2& point) {
    for (stage::Node* part : centredParts) part->setPosition(point);
    ratePicture->setPosition(point);
}

void NoteSpriteHeld::setNotePartsVisible(bool visible) {
    for (stage::Node* part : centredParts) part->setVisible(visible);
    ratePicture->setVisible(visible);
    lyricLabel->setVisible(visible);
}

void NoteSpriteHeld::hitSprite() {
    // A second hit, by the player or by the late self-hit, changes nothing until the next reset.
    if (hit) return;
    afterHitElapsed = 0;
    hit = true;
    if (hasWord) {
        lyricLabel->setOpacity(150);
        lyricLabel->setColor({0, 255, 0});
    }
    beam.remove();
    if (demoLook) setNotePartsVisible(true);
    spin.throwAway(hitByUser);
    // The fade drifts away from this point.
    hitPosition = position;
    ratePicture->setVisible(true);
    // Comes last, so a subclass finds hit set and can override the looks given above.
    hitParts();
}

void NoteSpriteHeld::releaseHit() {
    stopFire();
    releaseParts();
    // Fire and extra parts are let go in any case, but a note that was not hit has nothing to
    // fade, and a fade already running is not restarted.
    if (!hit || fadeElapsed > 0) return;
    // 0 means no fade is running, so the count starts at 1.
    fadeElapsed = 1;
    onFadeStart();
}

void NoteSpriteHeld::updateSprite(float dt, float tick) {
    currentTick = tick;
    // Comes before updateDeltaTime, so that a note due for release in this same frame counts as
    // hit and can fade.
    if (!hit && tick > event->time + kSelfHitLateMs) hitSprite();
    // Runs before the layout below, so the parts are drawn with this frame's values.
    stepParts(static_cast<int>(dt * 1000));
    updateDeltaTime(dt);
    float remain = event->time - tick;
    if (!hit)
        approach(dt, remain);
    else if (relayoutWhileHeld())
        updateNotePartsPosition(position, dt);
}

void NoteSpriteHeld::approach(float dt, float remain) {
    // Far from its time the note is steered to arrive on time. From 10 ms down it falls at its own
    // pace, except within the last 1 ms, when a note still short of the end is steered once more.
    if (remain > 10) {
        if (track.shortOfEnd(direction, style.truncateGap))
            setPosition(track.approach(remain, dt, style.speedCap, style.truncateGap));
        shootWhenDue(remain);
        onApproach(remain);
        return;
    }
    // A late note waits where it is until it is hit.
    if (remain < 0) return;
    if (remain < 1 && track.shortOfEnd(direction, style.truncateGap)) {
        setPosition(track.approach(remain, dt, style.speedCap, style.truncateGap));
        return;
    }
    shootWhenDue(remain);
    setPosition(track.fall(dt, style.speedCap, direction));
}

void NoteSpriteHeld::shootWhenDue(float remain) {
    // beamShown lets this run once per reset, though it is called on every frame of the approach.
    if (remain >= beam.beamTime || beamShown) return;
    beamShown = true;
    if (style.showsBeam) beam.shoot(this, beamOrigin);
    showBeamLook();
    if (hasWord && !demoLook) lyricLabel->setOpacity(150);
}

void NoteSpriteHeld::updateDeltaTime(float dt) {
    int frameMs = static_cast<int>(dt * 1000);
    beam.aim(frameMs, position, beamOrigin, hit, demoLook);
    if (autoRelease && fadeElapsed == 0) {
        bool shortNote = event->duration <= kShortNoteMs;
        // A short note at 5000 is released after 5200, whatever its length. A long one of 1000 ms
        // is released at 6000, when it ends.
        if (shortNote ? currentTick > event->time + 200 : currentTick >= event->time + event->duration)
            releaseHit();
    }
    if (hit) {
        afterHitElapsed += frameMs;
        if (fadeElapsed > 0) {
            // Uses the time since the release, not since the hit, so the note stays put while held
            // and starts drifting from there.
            stage::Vec2 drift = afterHitVelocity * static_cast<float>(fadeElapsed);
            position = hitPosition + stage::Vec2(std::trunc(drift.x), std::trunc(drift.y));
        }
        // Called even when the note stays in place, as it also moves the fire, the word and the
        // spin.
        setPosition(position);
        // One full turn takes 4000 ms, so 1000 ms after the hit the angle is 90 degrees.
        if (afterHitElapsed > 0) turnParts((static_cast<int>(afterHitElapsed) % 4000) * 360.0f / 4000);
    }
    stepNotePartsFadeOut(dt);
}

void NoteSpriteHeld::turnParts(float degrees) {
    ratePicture->setRotation(degrees);
}

void NoteSpriteHeld::stepNotePartsFadeOut(float dt) {
    if (fadeElapsed <= 0) return;
    fadeElapsed += static_cast<int>(dt * 1000);
    int length = fadeLength();
    // The final step is not drawn as a fade: the parts are hidden first and only then given back
    // their resting opacity, so they do not flash up.
    if (fadeElapsed <= length) {
        fadeParts(fadeElapsed, length);
        return;
    }
    fadeElapsed = 0;
    setNotePartsVisible(false);
    setNotePartsOpacity(restOpacity());
    ratePicture->setOpacity(static_cast<uint8_t>(rateRestOpacity()));
}

void NoteSpriteHeld::fadeParts(int elapsed, int length) {
    // elapsed is between 1 and length here, so length is not 0. Multiplying first keeps the
    // integer result fine: 150 of 600 ms gives 135. The rating picture does not fade but vanishes
    // at once.
    setNotePartsOpacity((length - elapsed) * 180 / length);
    ratePicture->setOpacity(0);
}

void NoteSpriteHeld::startFire() {
    // An earlier fire has to go first, or its reference would be lost when the pointer is
    // overwritten.
    stopFire();
    fire = NoteSpriteSubFire::create(position, static_cast<int>(25 * partScale));
    if (!fire) return;
    // This own reference keeps the fire valid for moves and for stopFire, which gives it back.
    fire->retain();
    addChild(fire, 1);
}

void NoteSpriteHeld::stopFire(bool now) {
    // Release, reset and destructor all call this, so having no fire is normal.
    if (!fire) return;
    fire->stopFire(now);
    fire->release();
    fire = nullptr;
}
