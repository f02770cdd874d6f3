// The note manager of free play, the start menu, the globe and the first-generation scenes: turns each
// coming note into a pooled falling-note sprite of the kind the instrument and play mode call for, times
// and expires the sprites by the song clock, answers touches, and shows the pooled ripples and effects
// and the spin sprite with its glow.
#include "NoteSpriteManager.h"

#include <algorithm>
#include <cstdlib>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "HitSprite.h"
#include "InfoSprite.h"
#include "MidiEvent.h"
#include "MySpriteEx.h"
#include "NoteSpriteLocationMan.h"
#include "NoteVisualSprite.h"
#include "PianoPlayer.h"
#include "SimpleNoteSprite.h"
#include "SimpleNoteSprite2.h"
#include "SpinSpriteEx.h"

namespace {

// The instrument number that changes three things here: the kind of sprite made, automatic
// release, and how loud and long a touched note sounds.
constexpr int kDrumKit = 128;
constexpr uint8_t kTurningGlowOpacity = 130;  // the glow that turns instead of blinking
constexpr int kSpinZ = 1;                     // spin sprite, glow and click line
constexpr int kEffectZ = 13;                  // status texts and flying notes
constexpr int kRippleZ = 17;                  // touch ripples
constexpr int kReplayWindowMs = 249;  // a note the song played can be played again this close to the clock
constexpr int kChordWindowMs = 24;    // notes this close to the earliest coming one play together

PianoPlayer* player() {
    return AppContext::sharedContext()->sharePianoPlayer();
}

// Process time in ms.
double nowMs() {
    // Ripples are timed by this clock and notes by the song clock in tick, so moving the song
    // position does not age a ripple.
    return AppContext::getCurrentTimeFloat() * 1000;
}

// Detaches a node from its parent, if any, without cleanup.
void detach(stage::Node* node) {
    // The caller or a pool must hold its own reference, because the parent gives up its one here.
    if (node->getParent()) node->removeFromParentAndCleanup(false);
}

}  // namespace

// Defaulted here rather than in the header because the unique_ptr member needs the complete
// NoteSpriteLocationMan type.
NoteSpriteManager::NoteSpriteManager() = default;

NoteSpriteManager* NoteSpriteManager::create(bool globe) {
    auto* manager = new NoteSpriteManager();
    manager->globe = globe;
    // A failed init may leave some sprites null; the destructor checks each one, so deleting a
    // half-built manager works.
    if (!manager->init()) {
        delete manager;
        return nullptr;
    }
    manager->autorelease();
    return manager;
}

NoteSpriteManager::~NoteSpriteManager() {
    // These three were retained by hand. The layer, keyboard and uiDefinition are borrowed and
    // must not be released here.
    for (stage::Node* node : {static_cast<stage::Node*>(spinSprite), static_cast<stage::Node*>(glowSprite),
                              static_cast<stage::Node*>(clickLine)})
        if (node) node->release();
}

bool NoteSpriteManager::init() {
    locationMan = std::make_unique<NoteSpriteLocationMan>();
    clickLine = nullptr;
    keyboard = nullptr;
    AppContext* context = AppContext::sharedContext();
    // Must be set before the glow and spin sprite are made, since both read their picture or size
    // from it.
    uiDefinition = context->sharedAppUIDef();
    glowSprite = stage::Sprite::create(globe ? "blur_sun-hd.png" : uiDefinition->spinPicture);
    if (!glowSprite) return false;
    glowSprite->retain();
    makeSpinSprite(globe ? SpinSpriteEx::kGlobeType : 2);
    elapsed = 0;
    // Read once: a later change of noteLeadTime does not reach this manager, and the expiry time
    // depends on the value kept here.
    lookAhead = context->noteLeadTime;
    return spinSprite != nullptr;
}

// Overwrites the pointer without releasing the old sprite, so a caller replacing one must release
// it first, as fireDrumNoteSprite does. The result may be null.
void NoteSpriteManager::makeSpinSprite(int type) {
    spinSprite = SpinSpriteEx::create(stage::Vec2(200, 200), static_cast<int>(uiDefinition->spinSize), type);
    if (spinSprite) spinSprite->retain();
}

// Notes already placed and an existing click line keep their positions; only what is added
// afterwards uses the new area.
void NoteSpriteManager::setDisplayRect(const stage::Rect& rect) {
    noteArea = rect;
    locationMan->init(rect);
    locationMan->reset();
}

void NoteSpriteManager::setGlowSprite(stage::Sprite* glow) {
    // The new glow is retained before the old one is released, so passing the current glow again
    // cannot free it. The new glow is not on the layer until addSpinSprite puts it there.
    if (glow) glow->retain();
    if (glowSprite) {
        detach(glowSprite);
        glowSprite->release();
    }
    glowSprite = glow;
}

void NoteSpriteManager::addSpinSprite(const stage::Vec2& point) {
    // Also becomes the beam origin of notes added from now on; addNote copies it into each sprite,
    // so earlier ones keep theirs.
    spinPoint = point;
    if (spinSprite) {
        // A node can have one parent at a time, so it leaves the old one before being added; this
        // lets the method be called again after a layer change.
        detach(spinSprite);
        spinSprite->setPosition(point);
        if (layer) layer->addChild(spinSprite, kSpinZ);
    }
    if (!glowSprite) return;
    detach(glowSprite);
    glowSprite->setOpacity(globe ? 255 : kTurningGlowOpacity);
    glowSprite->setPosition(point);
    glowSprite->setScale(static_cast<float>(uiDefinition->spinScale));
    if (layer) layer->addChild(glowSprite, kSpinZ);
}

void NoteSpriteManager::setSpinSpritePosition(const stage::Vec2& point) {
    spinPoint = point;
    if (spinSprite) spinSprite->setPosition(point);
    if (glowSprite) glowSprite->setPosition(point);
}

void NoteSpriteManager::addClickLine() {
    if (clickLine) return;
    MySpriteEx* line = MySpriteEx::create("lighting_h.png");
    if (!line) return;
    line->retain();
    clickLine = line;
    // Uses the area as it is now, so setDisplayRect must come first. The centre lies 5 points
    // under the bottom edge: an area centred at y 200 and 400 high puts it at -5.
    line->setPosition(noteArea.origin.x, static_cast<int>(noteArea.origin.y - noteArea.size.height / 2) - 5);
    const stage::Size& size = line->getContentSize();
    // A picture with no real size is left unstretched.
    if (size.width > 1 && size.height > 1) line->setSize(static_cast<int>(noteArea.size.width), 20);
    // Matches the low end of the pulse that updateSprites runs, so the bar starts without a jump.
    line->setOpacity(35);
    line->setColor({255, 255, 0});
    if (layer) layer->addChild(line, kSpinZ);
}

void NoteSpriteManager::removeAllNote() {
    // Clearing the pool alone would leave the sprites on screen, still held by the layer but no
    // longer updated or expired.
    for (NoteSprite* sprite : notePool) detach(sprite);
    notePool.clear();
}

// --- notes ----------------------------------------------------------------------------------------

int NoteSpriteManager::noteSpriteType() const {
    // The order of the tests decides. Free play and playback win over any instrument, 24, 26 and
    // the drum kit win over a keyboard, and a keyboard wins over the rest: instrument 46 gives 6
    // with a keyboard and 3 without. The last range test catches 130 and 133 upward, as 131 and
    // 132 have already returned.
    AppContext* context = AppContext::sharedContext();
    int mode = player()->playMode;
    int instrument = context->getInstrument();
    if (mode == PlayModeFree || mode == PlayModePlayback) return 10;
    if (instrument == 24 || instrument == 26) return 5;
    if (instrument == kDrumKit) return context->keyboardPlayStyle < 1 || mode == PlayModePreview ? 2 : 10;
    if (keyboard) return 6;
    if (instrument == 46 || instrument == 108) return 3;
    if (instrument == 131 || instrument == 132) return 1;
    if (instrument >= 130) return 4;
    return 0;
}

bool NoteSpriteManager::isExpired(NoteSprite* sprite) const {
    // With a look-ahead of 3000, a note due at 10000 expires once the clock passes 14500.
    return tick > sprite->event->time + lookAhead + kExpiryMs;
}

NoteSprite* NoteSpriteManager::getAvaibleNoteSprite() {
    for (NoteSprite* sprite : notePool) {
        // A sprite is free when its note has expired or when it is off the layer, which includes
        // one whose initSprite refused a late note. A reused sprite keeps the kind it was made
        // with; noteSpriteType is asked only when none is free.
        bool expired = isExpired(sprite);
        if (!expired && sprite->getParent()) continue;
        if (expired) detach(sprite);
        return sprite;
    }
    NoteSprite* sprite = NoteSprite::createNoteSprite(noteSpriteType());
    notePool.add(sprite);
    return sprite;
}

void NoteSpriteManager::initNoteSprite(NoteSprite* sprite) {
    int mode = player()->playMode;
    if (mode == PlayModePreview) {
        sprite->demoLook = true;
        sprite->autoRelease = true;
    } else if (mode == PlayModeDemo || mode == PlayModePlayback) {
        sprite->autoRelease = true;
        sprite->demoLook = false;
    } else {
        sprite->demoLook = false;
    }
    // Comes last so that it overrides the play mode: drum notes release themselves even when the
    // player is the one hitting them.
    if (AppContext::sharedContext()->getInstrument() == kDrumKit) sprite->autoRelease = true;
}

void NoteSpriteManager::addNote(MidiEvent* event) {
    NoteSprite* sprite = getAvaibleNoteSprite();
    if (!sprite || !event) return;
    sprite->beamOrigin = spinPoint;
    // The sprite works on its own copy, so playAsUser can change velocity and duration without
    // touching the song's event. The copy must be made before the steps below, which set up the
    // sprite for this note.
    event->cloneToEvent(sprite->event);
    initNoteSprite(sprite);
    sprite->setLyricsWord(event->lyricWord);
    // The word is only valid during the announcement: the copy must not point at it.
    sprite->event->lyricWord = nullptr;
    sprite->resetSprite();
    // A note already past is left detached and free, not shown at a stale place.
    if (!sprite->initSprite(tick, noteArea, keyboard, stage::Vec2())) return;
    if (layer) layer->addChild(sprite, kNoteZ);
    sprite->addDrumEffect(event->drumWeight);
}

int NoteSpriteManager::getTheClosestNote(float time) const {
    // A ceiling above the times expected, not a real time. On equal times the first sprite in the
    // pool wins, and sprites already hit or detached count too.
    float best = 10000000;
    int note = 0;
    for (NoteSprite* sprite : notePool.items()) {
        float t = static_cast<float>(sprite->event->time);
        if (t >= time && t < best) {
            best = t;
            note = sprite->event->note;
        }
    }
    return note;
}

bool NoteSpriteManager::touches(NoteSprite* sprite, const TouchPoint* points, int count) {
    for (int i = 0; i < count; ++i)
        if (sprite->isHitInSrite(points[i][0], points[i][1])) return true;
    return false;
}

bool NoteSpriteManager::hitSpriteByNote(int note, long time, const TouchPoint* points, int count) {
    bool touched = false;
    for (NoteSprite* sprite : notePool) {
        if (sprite->event->time != time || sprite->event->note != note) continue;
        // Hits each match whether or not it was touched; the points affect only the returned
        // value. The time must match exactly, so notes of the same pitch at other times are left
        // alone.
        sprite->hitSprite();
        touched = touched || touches(sprite, points, count);
    }
    return touched;
}

void NoteSpriteManager::playAsUser(NoteSprite* sprite, int lead) {
    MidiEvent* event = sprite->event;
    int instrument = AppContext::sharedContext()->getInstrument();
    if (instrument == kDrumKit) {
        // Doubled but kept within the MIDI limit of 127: 50 becomes 100, 80 becomes 127.
        event->velocity = std::min(127, event->velocity * 2);
        event->duration = 350;
    }
    sprite->autoRelease = false;
    PianoPlayer* songPlayer = player();
    songPlayer->playNote(event->note, instrument, event->velocity, event->duration, false);
    sprite->setHitByUser(true);
    // Pulls the song to the note just played, so in non-stop play the player's touches set the
    // pace.
    songPlayer->playTime = event->time + lead;
}

NoteSprite* NoteSpriteManager::getHitInSideNextNote(const TouchPoint* points, int count) {
    // Outside non-stop play this is a pure query: the first unhit sprite on screen under a point,
    // in pool order, with no sound and no clock change.
    if (player()->playMode != PlayModeNonStop) {
        for (NoteSprite* sprite : notePool)
            if (!sprite->isHit() && sprite->getParent() && touches(sprite, points, count)) return sprite;
        return nullptr;
    }
    int now = player()->playTime;
    for (NoteSprite* sprite : notePool) {
        bool replayable =
            sprite->isHit() && !sprite->hitByUser && std::abs(sprite->event->time - now) <= kReplayWindowMs;
        if (replayable && touches(sprite, points, count)) {
            playAsUser(sprite, 25);
            // The note was already hit, so null tells the caller there is no new note to hit,
            // although a sound was played.
            return nullptr;
        }
    }
    // Two passes are needed: the earliest time must be known before the notes that belong to its
    // chord can be picked.
    NoteSprite* earliest = nullptr;
    for (NoteSprite* sprite : notePool)
        if (!sprite->isHit() && sprite->getParent() &&
            (!earliest || sprite->event->time <= earliest->event->time))
            earliest = sprite;
    if (!earliest) return nullptr;
    bool played = false;
    // Kept apart because it is the centre of the chord window: with 10000 here, a note at 10024
    // can be played and one at 10025 cannot.
    int centre = earliest->event->time;
    for (NoteSprite* sprite : notePool) {
        if (sprite->isHit() || !sprite->getParent() ||
            std::abs(sprite->event->time - centre) > kChordWindowMs)
            continue;
        for (int i = 0; i < count; ++i) {
            if (!sprite->isHitInSrite(points[i][0], points[i][1])) continue;
            playAsUser(sprite, 1);
            played = true;
        }
    }
    // Stands for the whole chord: the earliest sprite is returned even when the touch lay on
    // another note of it.
    return played ? earliest : nullptr;
}

void NoteSpriteManager::setMatchRate(int percent) {
    // The hold time identifies the chord, so every sprite due at exactly that time gets the same
    // rating.
    int holdTime = player()->getHoldTime();
    for (NoteSprite* sprite : notePool)
        if (sprite->event->time == holdTime) sprite->setMatchRate(percent);
}

// --- touch ripples ----------------------------------------------------------------------------------

HitSprite* NoteSpriteManager::getAvaibleHitSprite() {
    double now = nowMs();
    for (HitSprite* ripple : hitPool) {
        // An old ripple is reused even while on the layer, so one whose touch end was missed does
        // not block its slot.
        bool old = ripple->startStamp + kRippleLifeMs < now;
        if (!old && ripple->getParent()) continue;
        detach(ripple);
        return ripple;
    }
    auto* ripple = dynamic_cast<HitSprite*>(HitSpriteBase::createHitSprite(0));
    hitPool.add(ripple);
    return ripple;
}

void NoteSpriteManager::displayHitSprite(stage::Touch* touch, int x, int y, float ms) {
    HitSprite* ripple = getAvaibleHitSprite();
    if (!ripple) return;
    ripple->resetSprite();
    double now = nowMs();
    // A limited life is made by back-dating the start: ms of 500 stores now - 7500, which reaches
    // the 8000 ms limit 500 ms from now.
    ripple->startStamp = ms > 0 ? now + ms - kRippleLifeMs : now;
    ripple->boundTouch = touch;
    ripple->setPosition(stage::Vec2(x, y));
    if (layer) layer->addChild(ripple, kRippleZ);
    ripple->hitSprite();
}

void NoteSpriteManager::hideHitSprite(stage::Touch* touch) {
    for (HitSprite* ripple : hitPool) {
        if (ripple->boundTouch != touch) continue;
        // Unbound first, so a later touch that reuses the same object does not move or end this
        // fading ripple.
        ripple->boundTouch = nullptr;
        ripple->hitSpriteEnd();
    }
    releaseNoteSpriteHit(touch, false);
}

// The touch does not select notes: without onlyHit every pooled sprite is told to release,
// whichever finger was lifted.
void NoteSpriteManager::releaseNoteSpriteHit(stage::Touch*, bool onlyHit) {
    for (NoteSprite* sprite : notePool)
        if (!onlyHit || sprite->isHit()) sprite->releaseHit();
}

void NoteSpriteManager::moveHitSprite(stage::Touch* touch, int x, int y) {
    for (HitSprite* ripple : hitPool)
        if (ripple->boundTouch == touch) ripple->setPosition(stage::Vec2(x, y));
}

// --- effects -----------------------------------------------------------------------------------------

int NoteSpriteManager::effectAngle(int angle) const {
    // One turn in 5 s: at 1250 ms the angle is 90, so -1 gives 90 and -2 gives 190; in the second
    // half of the turn -2 gives 350.
    int turning = (elapsed % 5000) * 360 / 5000;
    if (angle == -1) return turning;
    if (angle == -2) return turning <= 180 ? 190 : 350;
    return angle;
}

// The callers cast the result by type without a check: 1 is InfoSprite, 2 SimpleNoteSprite, 3
// NoteVisualSprite and 4 SimpleNoteSprite2. A change of these numbers must be made in the callers
// too.
SimpleSpriteBase* NoteSpriteManager::getAvaibleSimpleSprite(int type) {
    for (SimpleSpriteBase* sprite : effectPool)
        if (sprite->getType() == type && !sprite->isInUse()) return sprite;
    SimpleSpriteBase* sprite = SimpleSpriteBase::initSpriteWithType(type);
    effectPool.add(sprite);
    return sprite;
}

void NoteSpriteManager::showEffect(SimpleSpriteBase* sprite, int z) {
    // A reused sprite may still have a parent, and it has to leave it before it can be added
    // again.
    detach(sprite);
    layer->addChild(sprite, z);
}

void NoteSpriteManager::displayInfoSprite(const char* text, float x, float y, long ms) {
    if (!layer) return;
    auto* info = static_cast<InfoSprite*>(getAvaibleSimpleSprite(1));
    if (!info) return;
    info->displayInfo(text, x, y, ms);
    showEffect(info, kEffectZ);
}

void NoteSpriteManager::fireSimpleNoteSpriteX(float x, float y, float w, float h, int angle) {
    if (!layer) return;
    auto* note = static_cast<SimpleNoteSprite*>(getAvaibleSimpleSprite(2));
    if (!note) return;
    // Both defaults come from the width: an area 1000 wide gives 100 by 400.
    if (w == 0) w = noteArea.size.width / 10;
    if (h == 0) h = 2 * noteArea.size.width / 5;
    note->fireMusicNote(stage::Vec2(x, y), static_cast<int>(w), static_cast<int>(h), effectAngle(angle));
    showEffect(note, kEffectZ);
}

void NoteSpriteManager::fireSimpleNoteSpriteX2(float x, float y, float w, float h, int angle) {
    if (!layer) return;
    auto* note = static_cast<SimpleNoteSprite2*>(getAvaibleSimpleSprite(4));
    if (!note) return;
    note->fireMusicNote(stage::Vec2(x, y), static_cast<int>(w), static_cast<int>(h), effectAngle(angle));
    showEffect(note, kEffectZ);
}

void NoteSpriteManager::fireDrumNoteSprite2(float x, float y, float w, float h, int angle, bool) {
    if (!layer) return;
    auto* burst = static_cast<NoteVisualSprite*>(getAvaibleSimpleSprite(3));
    if (!burst) return;
    burst->fireNote(stage::Vec2(x, y), static_cast<int>(w), static_cast<int>(h), effectAngle(angle), 0);
    // At z 0 the burst stays behind the spin sprite at 1 and the notes at 15.
    showEffect(burst, 0);
}

void NoteSpriteManager::fireDrumNoteSprite(float, float, float, float, int, bool last) {
    if (!layer || !spinSprite) return;
    spinSprite->fireNote(0, 0, 0, false);
    if (!last) return;
    // The flying sprite is not detached; after the release below, the layer's reference is what
    // keeps it alive until it leaves.
    spinSprite->fireNoteToEnd();
    // Outside preview the types go round from 0 to 6, so 6 is followed by 0.
    int next =
        player()->playMode == PlayModePreview ? SpinSpriteEx::kGlobeType : (spinSprite->getType() + 1) % 7;
    spinSprite->release();
    makeSpinSprite(next);
    if (!spinSprite) return;
    spinSprite->setPosition(spinPoint);
    layer->addChild(spinSprite, kSpinZ);
}

// --- frames ------------------------------------------------------------------------------------------

void NoteSpriteManager::updateSprites(float dt) {
    // Truncated to whole ms each frame. Here it drives only the looks, such as pulses and effect
    // angles; the notes follow tick, which must be set before this call.
    elapsed = static_cast<int>(elapsed + dt * 1000);
    for (NoteSprite* sprite : notePool) updateSingleSprite(sprite, dt);
    double now = nowMs();
    for (HitSprite* ripple : hitPool) updateHitSprite(ripple, dt, now);
    updateInfoSprite(dt);
    if (clickLine) {
        // Rises from 35 to 70 over the first 2.5 s and falls back to 35 over the next; both halves
        // give 70 at 2500, so there is no step.
        int q = elapsed % 5000;
        int opacity = 2 * q < 5000 ? 35 + q * 70 / 5000 : 70 + (q * 70 - 175000) / -5000;
        clickLine->setOpacity(static_cast<uint8_t>(opacity));
    }
    if (glowSprite && glowSprite->getParent()) {
        if (globe) {
            // Swings between 250 at the ends of each 3 s cycle and 100 in its middle.
            glowSprite->setOpacity(static_cast<uint8_t>(100 + std::abs(elapsed % 3000 - 1500) * 300 / 3000));
        } else {
            // The globe hides the glow while its flag is off for a touch: bring it back here.
            glowSprite->setOpacity(kTurningGlowOpacity);
            glowSprite->setRotation((elapsed % 10000) * 360.0f / 10000);
        }
    }
}

// An expired sprite only leaves its parent; it stays in the pool for getAvaibleNoteSprite to hand
// out again.
void NoteSpriteManager::updateSingleSprite(NoteSprite* sprite, float dt) {
    if (isExpired(sprite))
        detach(sprite);
    else
        sprite->updateSprite(dt, tick);
}

void NoteSpriteManager::updateHitSprite(HitSprite* ripple, float dt, double now) {
    // The same limit as in getAvaibleHitSprite, so a ripple taken off here is also free there.
    if (ripple->startStamp + kRippleLifeMs < now)
        detach(ripple);
    else if (ripple->getParent())
        ripple->updateDeltaTime(dt);
}

void NoteSpriteManager::updateInfoSprite(float dt) {
    for (SimpleSpriteBase* sprite : effectPool)
        if (sprite->getParent()) sprite->updateDeltaTime(dt);
}
