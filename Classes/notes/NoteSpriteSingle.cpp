// What the single-note sprites share: a ball and a bubble that fall to the note's end, a beam, a lyric
// word, a small spin sprite, and the flight and fade after the hit.
#include "NoteSpriteSingle.h"

#include <algorithm>
#include <cmath>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "KeyEffect.h"
#include "MidiEvent.h"
#include "MySpriteEx.h"
#include "stage/LabelTTF.h"
#include "stage/ParticleSystem.h"
#include "stage/TextureCache.h"

namespace {

constexpr int kScaleUpMs = 800;  // the bubble grows over the last 800 ms

// Releases a retained part after taking it off its parent.
template <class T>
void dropPart(T*& part) {
    if (!part) return;
    // The part comes off its parent first, while our own reference still keeps it alive; the
    // release then gives that reference up.
    part->removeFromParentAndCleanup(true);
    part->release();
    part = nullptr;
}

// Kind of key effect a note shows on the current instrument: 0 none, else KeyEffect's kind.
int keyEffectKind(int instrument) {
    // Has to be tested first: 128 would otherwise match the `< 130` test below and show kind 2.
    // Instrument 24 gives 2 and 131 gives 1.
    if (instrument == 0 || instrument == 128) return 0;
    if (instrument == 132 || instrument == 135 || instrument == 138 || instrument == 139) return 4;
    if (instrument == 133 || instrument < 130) return 2;
    return 1;
}

}  // namespace

NoteSpriteSingle::~NoteSpriteSingle() {
    dropPart(ball);
    dropPart(bubble);
    dropPart(lyricLabel);
}

bool NoteSpriteSingle::init() {
    if (!NoteSprite::init()) return false;
    AppContext* context = AppContext::sharedContext();
    uiDefinition = context->sharedAppUIDef();
    track.lookAhead = context->noteLeadTime;
    showDuration = style.showDuration;
    ball = MySpriteEx::create(uiDefinition->notePictures[0].c_str());
    bubble = MySpriteEx::create(uiDefinition->notePictures[4].c_str());
    if (!ball || !bubble || !beam.init(uiDefinition->notePictures[2], uiDefinition->noteSpriteScale))
        return false;
    ball->retain();
    bubble->retain();
    addChild(ball, 1);
    addChild(bubble, 2);
    lyricLabel = stage::LabelTTF::create("", "", uiDefinition->uiScale * 18);
    lyricLabel->retain();
    lyricLabel->setOpacity(0);
    addChild(lyricLabel, 0);
    return true;
}

// Needs `event` to be set already. The track's ends are set first, because the drift and the
// starting place are both worked out from them.
bool NoteSpriteSingle::initSprite(float tick, const stage::Rect& area, PianoKeyboard* keyboard,
                                  const stage::Vec2&) {
    if (keyboard)
        aimAtKeyboard(keyboard, area);
    else
        track.setColumn(area, NoteTrack::columnX(area, event->note, style.columnBase, style.columnCount));
    // Fixed from the showDuration of this moment: a 600-point path and 600 ms give 600 / 12 / 600,
    // about 0.083 points per ms, or 50 points in all. A later setHitAndShowDuration changes the
    // fade but not this speed.
    afterHitVelocity = track.driftSpeed(showDuration);
    return placeOnTrack(track, tick);
}

void NoteSpriteSingle::resetSprite() {
    bool melody = event->isMelodyEvent();
    beam.reset(demoLook, beamTimeNormal,
               melody ? stage::Color3B{255, 255, 255} : stage::Color3B{50, 250, 20});
    hit = beamShown = hitByUser = false;
    lyricLabel->setOpacity(0);
    lyricLabel->setColor({255, 255, 255});
    lyricLabel->setScale(1);
    ball->setColor({255, 255, 255});
    // The variant sets its own opacities here, so the demo look's zeros have to come after it.
    resetLook();
    bubble->setScale(bubbleBaseScale);
    ball->setScale(ballBaseScale);
    if (demoLook) {
        ball->setOpacity(0);
        bubble->setOpacity(0);
    }
    spin.drop();
}

void NoteSpriteSingle::setLyricsWord(const char* word) {
    // Null and empty both count as no word, which keeps the label hidden at the beam and the hit.
    hasWord = word && *word;
    lyricLabel->setString(hasWord ? word : "");
}

void NoteSpriteSingle::addDrumEffect(int weight) {
    drumWeight = weight;
    spin.attach(getParent(), position, static_cast<int>(uiDefinition->spinSize * 0.4f));
}

bool NoteSpriteSingle::isHitInSrite(int x, int y) {
    float distance = std::trunc(position.distance(stage::Vec2(x, y)));
    return distance < uiDefinition->spinSize * style.hitRadius;
}

void NoteSpriteSingle::setPosition(const stage::Vec2& point) {
    position = point;
    // The track needs its own copy: approach and fall step on from track.position, so a stale one
    // would move the note from the wrong place.
    track.position = point;
    ball->setPosition(point);
    bubble->setPosition(point);
    lyricLabel->setPosition(point);
    spin.follow(point);
}

void NoteSpriteSingle::hitSprite() {
    // A second hit is ignored until resetSprite, or the flight would start over.
    if (hit) return;
    afterHitElapsed = 0;
    hit = true;
    ball->changePicture(uiDefinition->notePictures[3]);
    ball->setColor({188, 188, 188});
    ball->setScale(ballBaseScale);
    if (hasWord) {
        lyricLabel->setOpacity(150);
        lyricLabel->setColor({255, 128, 128});
    }
    beam.remove();
    if (demoLook) ball->setOpacity(180);
    hitLook();
    spin.throwAway(hitByUser);
    // The flight is measured from this fixed point, not added up frame by frame, so the truncated
    // drift in afterHitStep gathers no rounding error.
    hitPosition = position;
}

void NoteSpriteSingle::updateSprite(float dt, float tick) {
    updateDeltaTime(dt);
    float remain = event->time - tick;
    // The min holds the growth at its peak once the time has passed. scaleUp enters here and again
    // in setScaleAllDelta: with 0.7125 and 400 ms left, g is 0.356 and the bubble gains about
    // 0.254.
    if (remain < kScaleUpMs && !hit)
        setScaleAllDelta(std::min(kScaleUpMs - remain, 800.0f) * scaleUp / kScaleUpMs);
    approach(dt, remain);
}

// Three stages by the time left: corrective moves above 10 ms, a straight fall from 10 ms to 0,
// then no movement while the note waits for its hit or removal.
void NoteSpriteSingle::approach(float dt, float remain) {
    if (hit) return;
    if (remain > 10) {
        setPosition(track.approach(remain, dt, style.speedCap, true));
        shootWhenDue(remain);
        return;
    }
    if (remain < 0) return;
    // In the last millisecond a note still above its end gets a corrective move instead of the
    // fall, so that it can also close a gap in x.
    if (remain < 1 && track.shortOfEnd(1, true)) {
        setPosition(track.approach(remain, dt, style.speedCap, true));
        return;
    }
    shootWhenDue(remain);
    setPosition(track.fall(dt, style.speedCap, 1));
}

void NoteSpriteSingle::updateDeltaTime(float dt) {
    // Whole milliseconds, so a 16.7 ms frame counts as 16 for the beam and the parts; afterHitStep
    // gets the exact dt.
    int frameMs = static_cast<int>(dt * 1000);
    beam.aim(frameMs, position, beamOrigin, hit, demoLook);
    stepParts(frameMs);
    if (hit) afterHitStep(dt, showDuration);
}

void NoteSpriteSingle::afterHitStep(float dt, int limit) {
    afterHitElapsed += dt * 1000;
    if (afterHitElapsed >= limit) {
        // Removal may free this object, so nothing of it may be touched before returning.
        removeFromParentAndCleanup(true);
        return;
    }
    float x = afterHitElapsed;
    stage::Vec2 drift = afterHitVelocity * x;
    setPosition(hitPosition + stage::Vec2(std::trunc(drift.x), std::trunc(drift.y)));
    float s = static_cast<float>(showDuration);
    // Falls from 165 to 0 over showDuration: 300 of 600 ms gives 82. The max matters when the
    // limit is longer than showDuration, where the value would go negative and not fit a uint8_t.
    auto opacity = static_cast<uint8_t>(std::max(0.0f, (s - x) * 165 / s));
    ball->setOpacity(opacity);
    bubble->setOpacity(opacity);
    setScaleAllDelta(afterHitGrowth(x));
    float r = x / 200;
    // The ball's own effect lasts 200 ms; after that its opacity, just set by the fade, is put
    // back to 0 and the bubble flies on alone.
    if (r >= 1) {
        ball->setOpacity(0);
        return;
    }
    // Shrinks from ballHitStart to 1 base scale: a start of 2 gives 1.5 at 100 ms.
    ball->setScale((style.ballHitStart - (style.ballHitStart - 1) * r) * ballBaseScale);
    if (hasWord && !demoLook) lyricLabel->setScale(1 + 0.8f * r);
}

void NoteSpriteSingle::updateFluteNoteAfterHit(float dt) {
    // Just the removal time differs; the fade and the drift speed still follow showDuration.
    afterHitStep(dt, 1200);
}

void NoteSpriteSingle::setScaleAllDelta(float g) {
    bubble->setScale(g * scaleUp + bubbleBaseScale);
}

void NoteSpriteSingle::shootWhenDue(float remain) {
    if (remain < beam.beamTime && !beamShown) shootLighting();
}

void NoteSpriteSingle::shootLighting() {
    beamShown = true;
    beam.shoot(this, beamOrigin);
    showBeamLook();
    if (hasWord && !demoLook) lyricLabel->setOpacity(150);
}

void NoteSpriteSingle::fireKeyEffect(int duration, const stage::Vec2& point) {
    AppContext* context = AppContext::sharedContext();
    int kind = keyEffectKind(context->getInstrument());
    if (kind == 0) return;
    // The caller's duration counts for flute-style instruments alone; the others get 200 ms.
    if (!context->isCurrentInstrumentFluteStyle()) duration = 200;
    if (!keyEffect) keyEffect = addKeyEffect(kind);
    if (!keyEffect) return;
    keyEffect->startEffect(duration, 0, duration > 0);
    keyEffect->setPositioin(point);
    keyEffect->endEffect();
    // An effect that removes itself must be forgotten here, or the next hit would use a dangling
    // pointer. Any other is kept and started again.
    if (keyEffect->isAutoRemove()) keyEffect = nullptr;
}

void NoteSpriteSingle::noteExplore(const stage::Vec2& point) {
    stage::ParticleSystem* flower = stage::ParticleSystem::createFlower(40);
    if (!flower) return;
    flower->setTexture(stage::TextureCache::shared()->addImage("star32.png"));
    flower->setDuration(0.3f);
    flower->setLife(1);
    flower->setLifeVar(0);
    flower->setSpeed(18.75f);
    flower->setSpeedVar(0);
    // At this rate 40 stars need 4 ms, well inside the 0.3 s duration, so they appear as one
    // burst.
    flower->setEmissionRate(10000);
    flower->setGravity(stage::Vec2(0, 1));
    flower->setAutoRemoveOnFinish(true);
    flower->setPosition(point);
    addChild(flower, 30);
}
