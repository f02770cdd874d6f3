// The drum kit's note: the picture of its drum falling in that drum's column, or waiting on its pad while
// its bubble grows.
#include "NoteSpriteDrum.h"

#include <algorithm>
#include <cmath>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "DrumPicture.h"
#include "MidiEvent.h"
#include "MySpriteEx.h"
#include "PianoKeyboard.h"
#include "PianoPlayer.h"

namespace {

constexpr int kScaleUpMs = 800;  // the bubble grows over the last 800 ms

}  // namespace

NoteSpriteDrum* NoteSpriteDrum::create() {
    return stage::createAutoreleased<NoteSpriteDrum>();
}

NoteSpriteDrum::~NoteSpriteDrum() {
    if (picture) picture->release();
    if (bubble) bubble->release();
}

bool NoteSpriteDrum::init() {
    if (!NoteSprite::init()) return false;
    AppContext* context = AppContext::sharedContext();
    uiDefinition = context->sharedAppUIDef();
    // The lead time is copied once, here, so a later change in the context does not reach a note
    // that already exists.
    track.lookAhead = context->noteLeadTime;
    pictureScale = uiDefinition->bubbleScaleSmall * 2;
    picture = MySpriteEx::create(uiDefinition->notePictures[0].c_str());
    bubble = MySpriteEx::create("bubble_64.png");
    if (!picture || !bubble) return false;
    picture->retain();
    bubble->retain();
    addChild(picture, 1);
    addChild(bubble, 2);
    return true;
}

int NoteSpriteDrum::columnOfPad(int pad) {
    AppContext* context = AppContext::sharedContext();
    AppUIDefinition* ui = context->sharedAppUIDef();
    bool preview = context->sharePianoPlayer()->playMode == PlayModePreview;
    // Columns spread to both sides of cx in steps of s. In preview with screenWidth 1000 and
    // uiScale 1, cx is 750 and s is 35, so pad 49 (4 steps) lands at 890.
    float cx = ui->screenWidth * (preview ? 0.75f : 0.65f);
    float s = ui->uiScale * (preview ? 35 : 40);
    int steps = 0;
    switch (pad) {
        case 36:
            steps = -3;
            break;
        case 35:
            steps = -2;
            break;
        case 38:
        case 40:
            steps = -1;
            break;
        case 41:
        case 43:
            steps = 1;
            break;
        case 45:
        case 47:
            steps = 2;
            break;
        case 48:
        case 50:
            steps = 3;
            break;
        case 46:
        case 49:
        case 52:
        case 57:
            steps = 4;
            break;
        // A pad without a case keeps 0 steps and falls in the centre column.
        default:
            break;
    }
    return static_cast<int>(cx + steps * s);
}

void NoteSpriteDrum::resetSprite() {
    bubble->setScale(bubbleBaseScale);
    bubble->setColor(event->isMelodyEvent() ? stage::Color3B{255, 204, 51} : stage::Color3B{200, 200, 200});
    bubble->setOpacity(0);
    // A note without a picture of its own keeps the name already stored, so a recycled sprite
    // shows its previous drum and a new one the default.
    if (const char* name = drumNotePicture(event->note, nullptr)) pictureName = name;
    picture->changePicture(pictureName);
    // The hit tinted the picture grey: a recycled note shows its drum in its own colours.
    picture->setColor({255, 255, 255});
    picture->setScale(pictureScale);
    picture->setOpacity(180);
    hit = hitByUser = false;
}

bool NoteSpriteDrum::initSprite(float tick, const stage::Rect& area, PianoKeyboard* keyboard,
                                const stage::Vec2&) {
    // Column and key are looked up by the converted pad, while resetSprite picks the picture by
    // the raw note.
    int pad = PianoKeyboard::convertToPlaybaleNote(event->note);
    float padWidth = uiDefinition->uiScale * 60;
    if (keyboard) {
        padWidth = keyboard->getKeyRectByNote(pad).size.width;
        // Over a keyboard, start and end are the same point: the note waits on its pad instead of
        // falling.
        track.start = track.end = keyboard->getNormalizeKeyCenterPosition(pad, false);
    } else {
        float x = static_cast<float>(columnOfPad(pad));
        track.end = stage::Vec2(x, std::trunc(area.origin.y - area.size.height / 2));
        // Without a keyboard the note starts 60 scaled points above the screen height.
        track.start = stage::Vec2(x, uiDefinition->screenHeight + uiDefinition->uiScale * 60);
    }
    setPosition(track.start);
    afterHitVelocity = track.driftSpeed(kShowDuration);
    // A key of zero width leaves the previous bubble scale in place. Otherwise the bubble is
    // fitted to one and a half pads, such as 90 for a pad of 60.
    if (padWidth > 0) {
        bubbleBaseScale = bubble->fitToWidth(static_cast<int>(1.5f * padWidth));
        scaleUp = 2;
        bubble->setScale(bubbleBaseScale);
    }
    return placeOnTrack(track, tick);
}

bool NoteSpriteDrum::isHitInSrite(int x, int y) {
    // The distance is truncated first: with spinSize 40 the limit is 60, so 59.9 counts as a touch
    // and 60 does not.
    return std::trunc(position.distance(stage::Vec2(x, y))) < uiDefinition->spinSize * 1.5f;
}

void NoteSpriteDrum::setPosition(const stage::Vec2& point) {
    position = point;
    // The track keeps its own copy of the position, which has to stay equal to the sprite's for
    // the next approach step.
    track.position = point;
    picture->setPosition(point);
    bubble->setPosition(point);
}

void NoteSpriteDrum::hitSprite() {
    if (hit) return;
    afterHitElapsed = 0;
    hit = true;
    picture->changePicture(pictureName);
    picture->setColor({188, 188, 188});
    picture->setScale(pictureScale);
    // The drift is measured from this fixed point, so rounding does not add up from frame to
    // frame.
    hitPosition = position;
}

void NoteSpriteDrum::updateSprite(float dt, float tick) {
    if (hit) afterHitStep(dt);
    float remain = event->time - tick;
    if (hit) return;
    // Scale rises linearly with time: with scaleUp 2 it is 1 at 400 ms before the note and 2 when
    // due. The min holds it there once the note is late.
    if (remain < kScaleUpMs) bubble->setScale(std::min(kScaleUpMs - remain, 800.0f) * scaleUp / kScaleUpMs);
    // The note is steered until 10 ms before its time, then rests. Within 1 ms of its time it gets
    // a last move, but only if it is still short of the end.
    if (remain > 10 || (std::fabs(remain) < 1 && track.shortOfEnd(1, true)))
        setPosition(track.approach(remain, dt, 1.1f, true));
}

void NoteSpriteDrum::afterHitStep(float dt) {
    afterHitElapsed += dt * 1000;
    float x = afterHitElapsed;
    if (x >= kShowDuration) {
        removeFromParentAndCleanup(true);
        return;
    }
    // Position follows from the total time since the hit, cut to whole points, not from the
    // previous frame's position.
    stage::Vec2 drift = afterHitVelocity * x;
    setPosition(hitPosition + stage::Vec2(std::trunc(drift.x), std::trunc(drift.y)));
    // Opacity falls from 165 to 0, for example 82 at 400 ms; max keeps the value from going
    // negative before the cast to an unsigned byte.
    auto opacity = static_cast<uint8_t>(std::max(0.0f, (kShowDuration - x) * 165 / kShowDuration));
    picture->setOpacity(opacity);
    bubble->setOpacity(opacity);
    // Over the 800 ms the bubble grows from 1 to 3 times its base scale and the picture from 1 to
    // 2.2 times.
    bubble->setScale((2 * x + kShowDuration) * bubbleBaseScale / kShowDuration);
    picture->setScale((1 + 1.2f * x / kShowDuration) * pictureScale);
}
