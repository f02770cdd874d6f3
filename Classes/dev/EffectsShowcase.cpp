// The effects showcase: every effect, meter and spin sprite running in one window.
#include "EffectsShowcase.h"

#include <algorithm>
#include <cstdio>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "notes/EqVisualizerSprite.h"
#include "notes/HitSprite.h"
#include "notes/InfoSprite.h"
#include "notes/KeyEffect.h"
#include "notes/NoteBeatHitSprite.h"
#include "notes/NoteBeatSprite.h"
#include "notes/NoteVisualSprite.h"
#include "notes/SimpleNoteSprite.h"
#include "notes/SimpleNoteSprite2.h"
#include "notes/SpeakerSprite.h"
#include "notes/SpinSpriteEx.h"
#include "stage/Director.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"

namespace {

// Builds a single layer that keeps a set of effects, meters and sprites in motion and prints a few
// measurements. init places everything once and schedules update, which then drives all the rest
// from elapsedMs, a sum of whole milliseconds. Every half second fireAll restarts whatever is
// idle; the meters are fed with notes for the first second only, so that they can be seen falling
// afterwards. The pooled sprites are kept by the showcase and stepped by hand, on the layer or off
// it.
constexpr int kFireEveryMs = 500;
constexpr int kFeedMs = 1000;
constexpr int kTimedEveryMs = 1000;
constexpr const int kDrumNotes[] = {36, 38, 42, 49};

}  // namespace

stage::Scene* EffectsShowcase::createScene(const std::string& args, std::string& error) {
    if (!args.empty()) {
        error = "the effects showcase takes no arguments";
        return nullptr;
    }
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(stage::createAutoreleased<EffectsShowcase>());
    return scene;
}

bool EffectsShowcase::init() {
    if (!Layer::init()) return false;
    uiDefinition = AppContext::sharedContext()->sharedAppUIDef();
    window = stage::Director::shared()->getWinSize();
    // The cell size that fits 10 across and 16 down: a 720 by 1280 window gives min(72, 80) = 72.
    // The add methods below use it and the window size, so both must be set first.
    unit = std::min(window.width / 10, window.height / 16);
    addKeyEffects();
    addBeatCells();
    addMeters();
    addSpinSprites();
    addPooledSprites();
    scheduleUpdate();
    return true;
}

// Positions are fractions of the window, so the layout follows its size: at(0.5, 0.5) is the
// middle.
stage::Vec2 EffectsShowcase::at(float fx, float fy) const {
    return {window.width * fx, window.height * fy};
}

void EffectsShowcase::addKeyEffects() {
    addHeldEffect(0, 0, at(0.1f, 0.9f));
    addHeldEffect(0, 26, at(0.3f, 0.9f));
    addHeldEffect(KeyEffect::kBeam, 0, at(0.5f, 0.85f));
    addHeldEffect(KeyEffect::kClock, 0, at(0.7f, 0.9f));
    addTimedEffect();
}

void EffectsShowcase::addHeldEffect(int kind, int instrument, const stage::Vec2& where) {
    AppContext* context = AppContext::sharedContext();
    int playing = context->getInstrument();
    // KeyEffect::create takes no instrument, so the shared context carries it during that call.
    // The previous one is put back at once to leave the app's choice as it was.
    context->setInstrument(instrument);
    KeyEffect* effect = KeyEffect::create(static_cast<int>(unit), kind);
    context->setInstrument(playing);
    effect->setPositioin(where);
    effect->startEffect(0, 0, false);
    addChild(effect);
}

// The member keeps the effect alive after it has left the layer, so watchTimedEffect can still ask
// for its parent.
void EffectsShowcase::addTimedEffect() {
    timedEffect = KeyEffect::create(static_cast<int>(unit), 0);
    timedEffect->setPositioin(at(0.9f, 0.9f));
    timedEffect->startEffect(200, 0, true);
    addChild(timedEffect.get());
    timedStartMs = elapsedMs;
}

void EffectsShowcase::addBeatCells() {
    for (size_t i = 0; i < std::size(kDrumNotes); ++i) {
        NoteBeatSprite* cell = NoteBeatSprite::create();
        cell->setNote(kDrumNotes[i]);
        cell->setSize(unit, unit);
        // The four cells stand at 0.1, 0.3, 0.5 and 0.7 of the width; fireAll puts its flash in
        // the free fifth place at 0.9.
        cell->setPosition(at(0.1f + 0.2f * static_cast<float>(i), 0.72f));
        addChild(cell);
        beatCells.push_back(cell);
    }
}

void EffectsShowcase::addMeters() {
    blockMeter = EqVisualizerSprite::create(1);
    blockMeter->setDisplayRect(
        stage::Rect(at(0.5f, 0.57f), stage::Size(window.width * 0.9f, window.height * 0.12f)));
    addChild(blockMeter);
    starMeter = EqVisualizerSprite::create(2);
    starMeter->setDisplayRect(
        stage::Rect(at(0.5f, 0.47f), stage::Size(window.width * 0.9f, window.height * 0.04f)));
    addChild(starMeter);
    speaker = SpeakerSprite::create(0);
    speaker->setDisplayRect(
        stage::Rect(at(0.5f, 0.42f), stage::Size(window.width * 0.6f, window.height * 0.03f)));
    addChild(speaker);
}

void EffectsShowcase::addSpinSprites() {
    // Type 7 has to come last, because fireAll takes the drum from the end of `spins`.
    for (int type = 0; type < 8; ++type) {
        SpinSpriteEx* spin = addSpin(type);
        spins.emplace_back(spin);
        std::printf("effects: spin type %d pieces %d opacity %d\n", spin->getType(), spin->getPieceCount(),
                    static_cast<int>(spin->getPieces()[0]->getOpacity()));
    }
}

SpinSpriteEx* EffectsShowcase::addSpin(int type) {
    // Two rows of four. Type 6 has column 6 % 4 = 2, so x is 0.125 + 0.5 = 0.625, and y is 0.2 for
    // the second row.
    stage::Vec2 where = at(0.125f + 0.25f * static_cast<float>(type % 4), type < 4 ? 0.32f : 0.2f);
    SpinSpriteEx* spin = SpinSpriteEx::create(where, static_cast<int>(unit * 0.8f), type);
    addChild(spin);
    return spin;
}

// These are created but not put on the layer; fireAll adds each one when it is about to be shown.
void EffectsShowcase::addPooledSprites() {
    ripple = HitSprite::create();
    ripple->setPosition(at(0.15f, 0.07f));
    info = InfoSprite::create();
    flyers.emplace_back(SimpleNoteSprite::create());
    flyers.emplace_back(NoteVisualSprite::create());
    flyers.emplace_back(SimpleNoteSprite2::create());
}

void EffectsShowcase::fireAll() {
    for (NoteBeatSprite* cell : beatCells) cell->fireBeatNote(400);
    // Unlike the pooled sprites, a new flash is made at each firing and the showcase keeps no
    // pointer to it.
    NoteBeatHitSprite* flash = NoteBeatHitSprite::create("great128.png");
    flash->setSize(unit, 0);
    flash->setPosition(at(0.9f, 0.72f));
    flash->fireBeatHitNote(400);
    addChild(flash);
    // A note would pump a flying sprite back: the drum effect only flies, from the second second on.
    for (size_t i = 0; i + 1 < spins.size(); ++i) spins[i]->fireNote(0, 0, 0, false);
    // A reference, so that a new drum replaces the old one in `spins` too. A drum that has left
    // the layer is rebuilt at the same place.
    stage::RefPtr<SpinSpriteEx>& drum = spins.back();
    if (!drum->getParent()) drum = addSpin(7);
    if (!drum->isFlying() && elapsedMs >= kFeedMs) drum->fireNoteToEnd();
    // The ripple's touch lasts half a second, then the next one begins once it has gone.
    if (ripple->isHit() && !ripple->isHitEnd()) {
        // Calls come about half a second apart, so one call starts the touch and the next one ends
        // it.
        ripple->hitSpriteEnd();
    } else {
        // The ripple may still be on the layer from its last round, and a node must not be added
        // to a parent twice.
        if (!ripple->getParent()) addChild(ripple.get());
        ripple->resetSprite();
        ripple->hitSprite();
    }
    if (!info->isInUse()) {
        addChild(info.get());
        stage::Vec2 where = at(0.4f, 0.08f);
        info->displayInfo("Perfect", where.x, where.y, 800);
    }
    stage::Vec2 from = at(0.6f, 0.05f);
    int angle = 30;
    for (const stage::RefPtr<FlyingNoteSprite>& flyer : flyers) {
        // A sprite still in flight is left alone and uses up no angle. With all three idle the
        // angles are 30, 90 and 150; with the first one busy, the other two get 30 and 90.
        if (flyer->isInUse()) continue;
        addChild(flyer.get());
        int w = static_cast<int>(unit), h = static_cast<int>(unit * 2);
        // Each kind has its own firing call, and the burst takes one argument more, so the casts
        // pick the one that fits.
        if (auto* note = dynamic_cast<SimpleNoteSprite*>(flyer.get())) note->fireMusicNote(from, w, h, angle);
        if (auto* note = dynamic_cast<SimpleNoteSprite2*>(flyer.get()))
            note->fireMusicNote(from, w, h, angle);
        if (auto* burst = dynamic_cast<NoteVisualSprite*>(flyer.get())) burst->fireNote(from, w, h, angle, 0);
        angle += 60;
    }
}

void EffectsShowcase::feedMeters() {
    if (elapsedMs <= kFeedMs) {
        // Gives varied but repeatable input: notes stay within 40 to 85 and velocities within 70
        // to 127. Frame 10 gives note 40 + 70 % 46 = 64 and velocity 70 + 130 % 58 = 84.
        int note = 40 + (frame * 7) % 46;
        int velocity = 70 + (frame * 13) % 58;
        blockMeter->fireNote(note, 0, velocity, true);
        starMeter->fireNote(note, 0, velocity, true);
        speaker->fireNote(note, 0, velocity, true);
        return;
    }
    if (meterReported) return;
    // The report is made once, on the first frame after feeding ends. update calls this method
    // before it advances the meters, so the levels are read before that frame's step.
    meterReported = true;
    int lit = 0;
    // The comparison adds 1 for each band above zero, so this counts bands and does not sum their
    // levels.
    for (int band = 0; band < EqVisualizerSprite::kBands; ++band) lit += blockMeter->getBandLevel(band) > 0;
    std::printf("effects: fed %d ms: %d bands lit, speaker level %d\n", kFeedMs, lit, speaker->getLevel());
}

void EffectsShowcase::stepPooled(double seconds) {
    ripple->updateDeltaTime(seconds);
    info->updateDeltaTime(seconds);
    for (const stage::RefPtr<FlyingNoteSprite>& flyer : flyers) flyer->updateDeltaTime(seconds);
}

void EffectsShowcase::watchTimedEffect() {
    // Having a parent means the effect is still running; losing it is the sign that it has
    // finished.
    if (timedEffect->getParent()) return;
    // Only the first effect's duration is printed; later rounds repeat silently.
    if (!timedReported) {
        std::printf("effects: timed key effect left after %d ms\n", elapsedMs - timedStartMs);
        timedReported = true;
    }
    // Measured from the start of the previous effect, not from its end, so starts are at least a
    // second apart.
    if (elapsedMs - timedStartMs >= kTimedEveryMs) addTimedEffect();
}

void EffectsShowcase::update(float dt) {
    // The fraction is dropped: a frame of 16.7 ms counts as 16.
    int ms = static_cast<int>(dt * 1000);
    elapsedMs += ms;
    ++frame;
    if (elapsedMs - lastFireMs >= kFireEveryMs) {
        // Set to the current time, not moved on by 500, so a long frame causes one firing and no
        // burst to catch up. With 16 ms steps the firings come at 512 and 1024.
        lastFireMs = elapsedMs;
        fireAll();
    }
    feedMeters();
    blockMeter->updateDeltaTime(ms);
    starMeter->updateDeltaTime(ms);
    // The pooled sprites take seconds, while the meters above take milliseconds.
    stepPooled(ms / 1000.0);
    watchTimedEffect();
    // Makes the printed measurements appear at once even when the output goes to a pipe or a file.
    std::fflush(stdout);
}
