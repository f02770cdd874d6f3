// The six falling-note lanes of the game mode: layout, pools, scrolling and judging.
#include "NoteSpriteManager2.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AppContext.h"
#include "AppContextDelegate.h"
#include "AppUIDefinition.h"
#include "InfoSprite.h"
#include "MidiEvent.h"
#include "MySpriteEx.h"
#include "NoteSprite2.h"
#include "NoteSpriteLine2.h"
#include "PianoKeyboard.h"
#include "PianoPlayer.h"
#include "ScoreEventCode.h"
#include "SimpleSpriteBase.h"
#include "SpinSpriteEx.h"
#include "stage/Touch.h"

namespace {

constexpr int kDrumKit = 128;         // instrument id of the drum kit
constexpr int kFluteStyle = 130;      // instruments from here on hold their notes
constexpr int kFarFuture = 10000000;  // start of the earliest-time searches, ms

}  // namespace

// A manager, autoreleased (null on failure); the flag is ignored.
NoteSpriteManager2* NoteSpriteManager2::create(bool unused) {
    (void)unused;
    return stage::createAutoreleased<NoteSpriteManager2>();
}

// The pools release their elements with the manager.
NoteSpriteManager2::~NoteSpriteManager2() = default;

// The shared metrics, player and look-ahead; empty pools.
bool NoteSpriteManager2::init() {
    if (!stage::Layer::init()) return false;
    AppContext* context = AppContext::sharedContext();
    uiDef = context->sharedAppUIDef();
    player = context->sharePianoPlayer();
    lookAhead = context->noteLeadTime;
    return true;
}

// Stores the area and its scroll speed, then lays the lanes out.
void NoteSpriteManager2::setDisplayRect(const stage::Rect& area) {
    noteArea = area;
    scrollSpeed = lookAhead > 0 ? area.size.height / float(lookAhead) : 0;
    makeLayout();
}

// Hit line, hit zone and block height from the area; the hit-line bar across it.
void NoteSpriteManager2::makeLayout() {
    blockHeightDivisor = 8;
    laneCount = 6;
    const float scale = uiDef->uiScale;
    lineFadeDistance = int(100 * scale);
    removeAllChildrenWithCleanup(true);
    laneLines.fill(nullptr);
    const float height = noteArea.size.height;
    const float bottom = noteArea.origin.y - height / 2;
    hitLineRise = int(height / 6);
    hitLineY = int(bottom + hitLineRise);
    hitZoneHeight = int(140 * scale);
    if (MySpriteEx* bar = MySpriteEx::create("lighting_h.png")) {
        bar->setSize(int(noteArea.size.width), int(10 * scale));
        bar->setPosition(noteArea.origin.x, float(hitLineY));
        bar->setOpacity(75);
        addChild(bar);
    }
    blockHeight = int(height / float(blockHeightDivisor));
}

// The lane width: a sixth of the area's width.
int NoteSpriteManager2::getLaneWidth() const {
    return int(noteArea.size.width / float(laneCount));
}

// The x of lane i's centre.
int NoteSpriteManager2::laneCentre(int lane) const {
    const float left = noteArea.origin.x - noteArea.size.width / 2;
    return int(left + lane * noteArea.size.width / float(laneCount) + getLaneWidth() / 2);
}

// Seven grey lines between and beside the lanes.
void NoteSpriteManager2::showVerticalLine(bool show) {
    for (MySpriteEx*& line : laneLines) {
        if (line) line->removeFromParentAndCleanup(true);
        line = nullptr;
    }
    if (!show) return;
    const float left = noteArea.origin.x - noteArea.size.width / 2;
    for (int i = 0; i <= laneCount; ++i) {
        MySpriteEx* line = MySpriteEx::create("linesolid_v.png");
        if (!line) return;
        line->setSize(int(3 * uiDef->uiScale), int(noteArea.size.height));
        line->setPosition(left + i * noteArea.size.width / float(laneCount), noteArea.origin.y);
        line->setOpacity(75);
        line->setColor(stage::Color3B{128, 128, 128});
        addChild(line);
        laneLines[size_t(i)] = line;
    }
}

// Stores the clock; the first tick after a reset fixes the scroll's origin.
void NoteSpriteManager2::setPlayTickTime(float ms) {
    tick = ms;
    if (scrollOffset == 0) {
        scrollOffset = 0.1f;
        scrollOrigin = ms;
    }
}

// True in demonstration mode.
bool NoteSpriteManager2::isDemonstration() const {
    return player->playMode == PlayModeDemo;
}

// Sends a code to the score receiver, when there is one.
void NoteSpriteManager2::sendScore(int code) const {
    if (scoreReceiver) scoreReceiver->playCommand(ScoreEventCode::kCommand, code);
}

// --- pools ----------------------------------------------------------------------------

// A free or expired block, else a new pooled one; null when none can be made.
NoteSprite2* NoteSpriteManager2::getAvaibleNoteSprite() {
    for (NoteSprite2* block : blockPool.items()) {
        if (tick > float(block->time + lookAhead + kExpiryExtraMs)) {
            if (block->getParent()) block->removeFromParentAndCleanup(false);
            return block;
        }
        if (!block->getParent()) return block;
    }
    NoteSprite2* block = NoteSprite2::createNoteSprite(0);
    blockPool.add(block);
    return block;
}

// A free or expired beat line, else a new pooled one.
NoteSpriteLine2* NoteSpriteManager2::getAvaibleNoteSpriteLine() {
    for (NoteSpriteLine2* line : linePool.items()) {
        if (tick > float(line->time + lookAhead + kExpiryExtraMs)) {
            if (line->getParent()) line->removeFromParentAndCleanup(false);
            return line;
        }
        if (!line->getParent()) return line;
    }
    NoteSpriteLine2* line = NoteSpriteLine2::create();
    linePool.add(line);
    return line;
}

// A free pooled effect sprite of the type, else a new pooled one; null for an unknown type.
SimpleSpriteBase* NoteSpriteManager2::getAvaibleSimpleSprite(int type) {
    for (SimpleSpriteBase* sprite : effectPool.items())
        if (sprite->getType() == type && !sprite->isInUse()) return sprite;
    SimpleSpriteBase* sprite = SimpleSpriteBase::initSpriteWithType(type);
    effectPool.add(sprite);
    return sprite;
}

// A status text at (x, y) for ms from the effect pool, at z 2.
void NoteSpriteManager2::displayInfoSprite(const char* text, float x, float y, long ms) {
    auto* info = static_cast<InfoSprite*>(getAvaibleSimpleSprite(1));
    if (!info) return;
    info->displayInfo(text, x, y, ms);
    if (info->getParent()) info->removeFromParentAndCleanup(false);
    addChild(info, 2);
}

// A one-shot spin sprite that flies out at once: type 100 in the time-limited demonstration, else random.
void NoteSpriteManager2::fireDrumNoteSprite(float x, float y, int, int) {
    const long drawn = lrand48();
    const int type = player->playMode == PlayModePreview ? SpinSpriteEx::kGlobeType : int(drawn % 7);
    const stage::Vec2 at(x, y);
    SpinSpriteEx* spin = SpinSpriteEx::create(at, int(uiDef->spinSize), type);
    if (!spin) return;
    spin->fireNote(0, 0, 0, true);
    spin->fireNoteToEnd();
    spin->setPosition(at);
    addChild(spin);
}

// --- adding notes ---------------------------------------------------------------------

// A beat line half an area above the top, fully lit.
void NoteSpriteManager2::addBeatLine(const MidiEvent& event) {
    NoteSpriteLine2* line = getAvaibleNoteSpriteLine();
    if (!line) return;
    line->setOpacity2(255);
    line->time = event.time;
    line->setPosition2(stage::Vec2(noteArea.origin.x, noteArea.origin.y + noteArea.size.height));
    line->setDisplaySize(int(noteArea.size.width * 1.1f), int(4 * uiDef->uiScale));
    addChild(line, 1);
}

// Counts the chord and answers whether a chord note joins the last block rather than getting its own.
bool NoteSpriteManager2::joinsLastBlock(bool chordNote, int instrument) {
    chordCount = chordNote ? chordCount + 1 : 0;
    if (!chordNote) return false;
    if (instrument > kFluteStyle) return true;
    if (instrument == kDrumKit) return chordCount > 2;
    return instrument < kFluteStyle && chordCount > 1;
}

// Drums at random, long melodic notes in the middle, long flute-style notes left or right, others by note.
int NoteSpriteManager2::chooseLane(const MidiEvent& event, int instrument, bool chordNote) const {
    int lane;
    if (instrument == kDrumKit)
        lane = int(lrand48() % laneCount);
    else if (instrument < kFluteStyle && event.duration > 2000)
        lane = laneCount / 2;
    else if (event.duration > 500)
        lane = lrand48() % 2 ? laneCount - 2 : 1;
    else
        lane = event.note % laneCount;
    if (chordNote && lastBlock && lane == lastBlock->lane) lane = (lane + laneCount - 2) % laneCount;
    return lane;
}

// A beat becomes a line; a note joins the last block as a chord or gets a block of its own.
void NoteSpriteManager2::addNote(MidiEvent* event) {
    if (!event) return;
    if (event->type == MidiEvent::Beat) return addBeatLine(*event);
    const int instrument = AppContext::sharedContext()->getInstrument();
    const bool chordNote =
        lastBlock && std::fabs(float(lastBlock->time) - float(event->time)) < float(kChordMs);
    if (joinsLastBlock(chordNote, instrument)) {
        lastBlock->addEvent(event);
        return;
    }
    NoteSprite2* block = getAvaibleNoteSprite();
    if (!block) return;
    block->keyboard = keyboard;
    block->resetSprite();
    block->laneCount = laneCount;
    block->instrument = instrument;
    const bool demo = isDemonstration();
    block->demoFlag = demo;
    block->keyboardFlag = !demo && keyboard;
    block->lane = chooseLane(*event, instrument, chordNote);
    float x = float(laneCentre(block->lane));
    if (keyboard) {
        x = float(int(keyboard->getNormalizeKeyCenterPosition(event->note, true).x));
        const int lane = int((x - noteArea.origin.x) / float(getLaneWidth()) + laneCount / 2);
        block->lane = std::clamp(lane, 0, laneCount);
    }
    block->addEvent(event);
    block->setDisplaySize(getLaneWidth(), blockHeight);
    block->hitPoint = stage::Vec2(x, float(hitLineY));
    block->setPosition2(stage::Vec2(x, noteArea.origin.y + noteArea.size.height));
    addChild(block, 2);
    lastBlock = block;
}

// Drops every block for good (with cleanup, so no action or timer keeps one alive) and empties the pool;
// the next tick starts a fresh scroll.
void NoteSpriteManager2::removeAllNote() {
    for (NoteSprite2* block : blockPool.items()) {
        if (block->getParent())
            block->removeFromParentAndCleanup(true);
        else
            block->cleanup();
    }
    blockPool.clear();
    lastBlock = nullptr;
    chordCount = 0;
    scrollOffset = 0;
    ++clearCount;
}

// --- per frame ------------------------------------------------------------------------

// Auto-hit, scroll, blocks, beat lines; a pass stops once a receiver cleared the pool.
void NoteSpriteManager2::updateSprites(float dt) {
    if (player->isPaused()) return;
    const int mark = clearCount;
    if (isDemonstration()) autoHitNoteSprite();
    if (clearedSince(mark)) return;
    updateStandardLine(dt);
    for (NoteSprite2* block : blockPool) {
        updateSingleSprite(block, dt);
        if (clearedSince(mark)) return;
    }
    for (NoteSpriteLine2* line : linePool) updateSingleSpriteLine(line, dt);
    for (SimpleSpriteBase* effect : effectPool)
        if (effect->getParent()) effect->updateDeltaTime(dt);
}

// The offset chases the clock: pulled back by at most half the speed, at least 40 % of it.
void NoteSpriteManager2::updateStandardLine(float dt) {
    if (scrollOffset == 0) return;
    const float ideal = -(tick - scrollOrigin) * scrollSpeed;
    float d = scrollSpeed - (ideal - scrollOffset) / 1000;
    d = std::clamp(d, scrollSpeed * 0.6f, scrollSpeed * 1.5f);
    scrollOffset -= dt * 1000 * d;
}

// The y of something due at time, by the integrated offset.
float NoteSpriteManager2::scrolledY(int time) const {
    const float bottom = noteArea.origin.y - noteArea.size.height / 2;
    return (float(time) - scrollOrigin) * scrollSpeed + scrollOffset + (bottom + float(hitLineRise));
}

// An expired block is freed; an attached one falls and is reported once when it passes untouched.
void NoteSpriteManager2::updateSingleSprite(NoteSprite2* block, float dt) {
    (void)dt;
    if (tick > float(block->time + lookAhead + kExpiryExtraMs)) {
        if (block->getParent()) block->removeFromParentAndCleanup(false);
        return;
    }
    if (!block->getParent() || block->held || block->isAllHit()) return;
    const int y = int(scrolledY(block->time) + float(blockHeight / 2));
    block->setPosition2(stage::Vec2(float(int(block->getPosition2().x)), float(y)));
    const int floor = keyboard ? hitLineY - (blockHeight * 3) / 2 : 0;
    if (y < floor && !block->missedFlag) {
        block->missedFlag = 1;
        sendScore(ScoreEventCode::kMissNote);
    }
}

// A line below the hit line fades over the fade distance, then goes; an attached one falls.
void NoteSpriteManager2::updateSingleSpriteLine(NoteSpriteLine2* line, float dt) {
    (void)dt;
    const float diff = float(hitLineY) - line->getPosition2().y;
    if (diff > 0 && line->getParent()) {
        if (std::fabs(diff) < float(lineFadeDistance))
            line->setOpacity2(std::max(0.0f, 255 - diff * 255 / float(lineFadeDistance)));
        else
            line->removeFromParentAndCleanup(false);
    }
    if (line->getParent())
        line->setPosition2(stage::Vec2(line->getPosition2().x, float(int(scrolledY(line->time)))));
}

// Demonstration: every block due within 24 ms (or overdue) is hit against the clock.
void NoteSpriteManager2::autoHitNoteSprite() {
    const long now = player->playTime;
    const int mark = clearCount;
    for (NoteSprite2* block : blockPool) {
        if (!block->getParent() || block->isAllHit() || block->time - now >= kSameKeyMs) continue;
        if (!block->getFirstUnhitEvent()) continue;
        block->hitSprite(now, true);
        if (clearedSince(mark)) return;
    }
}

// --- touches --------------------------------------------------------------------------

// Judges new touches in the lane style.
void NoteSpriteManager2::touchBegan(const std::vector<stage::Touch*>& touches) {
    if (isDemonstration() || keyboard) return;
    hitNoteSprite(touches);
}

// One touch set: TOO EARLY above the zone, hits within 10 ms of the first, HIT NOTHING once.
void NoteSpriteManager2::hitNoteSprite(const std::vector<stage::Touch*>& touches) {
    const long now = player->playTime;
    const int mark = clearCount;
    bool nothingHit = true;
    long firstTime = -1;
    for (stage::Touch* touch : touches) {
        const stage::Vec2 at = touch->getLocation();
        if (at.y > float(hitZoneTop())) return sendScore(ScoreEventCode::kTooEarly);
        for (NoteSprite2* block : blockPool) {
            if (!block->getParent() || block->isAllHit() || !block->isHitInSrite(int(at.x), int(at.y)))
                continue;
            nothingHit = false;
            const MidiEvent* event = block->getFirstUnhitEvent();
            if (!event) continue;
            const long eventTime = event->time;
            if (firstTime != -1 && std::labs(firstTime - eventTime) > kSameTouchMs) continue;
            if (firstTime == -1) firstTime = eventTime;
            block->hitSprite(now, true);
            if (clearedSince(mark)) return;
            checkUnSpriteBeforeTick(eventTime);
            if (clearedSince(mark)) return;
            if (block->instrument != kDrumKit) player->playTime = int(eventTime + 1);
        }
    }
    if (nothingHit) sendScore(ScoreEventCode::kHitNothing);
}

// The first attached, untouched, unmissed block due at least a chord's width before time is HIT WRONG!.
void NoteSpriteManager2::checkUnSpriteBeforeTick(long time) {
    for (NoteSprite2* block : blockPool.items()) {
        if (!block->getParent() || block->missedFlag || !block->isAllUnHit()) continue;
        if (time - block->time < kChordMs) continue;
        block->missedFlag = 1;
        return sendScore(ScoreEventCode::kHitWrong);
    }
}

// Held blocks follow every moving finger.
void NoteSpriteManager2::touchesMoved(const std::vector<stage::Touch*>& touches) {
    if (keyboard) return;
    for (stage::Touch* touch : touches)
        for (NoteSprite2* block : blockPool)
            if (block->getParent() && block->isAllHit() && block->held)
                block->dragingPostion(touch->getLocation());
}

// Any lifted finger releases every held block.
void NoteSpriteManager2::touchEnd(const std::vector<stage::Touch*>& touches) {
    (void)touches;
    if (keyboard || isDemonstration()) return;
    for (NoteSprite2* block : blockPool)
        if (block->getParent() && block->isAllHit() && block->held) block->releaseHit();
}

// --- keys -----------------------------------------------------------------------------

// A drum block matches its folded pad note; any other block its pitch class.
bool NoteSpriteManager2::matchesKey(const NoteSprite2* block, int note) const {
    if (block->instrument == kDrumKit && keyboard)
        return keyboard->convertToPlaybaleNote(block->note) == note;
    return block->note % 12 == note % 12;
}

// The earliest matching block in the zone is hit with its same-pitch neighbours; none: HIT NOTHING and the
// key sounds on its own.
void NoteSpriteManager2::handlePianoKeyDown(int note) {
    const float bottom = noteArea.origin.y - noteArea.size.height / 2;
    NoteSprite2* winner = nullptr;
    int earliest = kFarFuture;
    for (NoteSprite2* block : blockPool.items()) {
        const float y = block->getPosition2().y;
        if (!matchesKey(block, note) || y >= float(hitZoneTop()) || y <= bottom) continue;
        if (!block->isAllUnHit() || block->missedFlag || block->time >= earliest) continue;
        winner = block;
        earliest = block->time;
    }
    if (!winner) {
        sendScore(ScoreEventCode::kHitNothing);
        player->playNote(note, AppContext::sharedContext()->getInstrument(), 255, 480, true);
        return;
    }
    const long now = player->playTime;
    const int mark = clearCount;
    winner->hitSprite(now, true);
    for (NoteSprite2* block : blockPool) {
        if (clearedSince(mark)) return;
        if (block == winner || !matchesKey(block, note) || !block->isAllUnHit()) continue;
        if (std::abs(block->time - winner->time) < kSameKeyMs) block->hitSprite(now, true);
    }
}

// Releases every hit block not yet released; with none, the key's own note stops (not for drums).
void NoteSpriteManager2::handlePianoKeyUp(int note) {
    bool released = false;
    for (NoteSprite2* block : blockPool) {
        if (!block->getParent() || !block->isAllHit() || block->isHitRelease()) continue;
        block->releaseHit();
        released = true;
    }
    if (!released && AppContext::sharedContext()->getInstrument() != kDrumKit) player->stopNote(note, 0, 200);
}

// The note of the pooled block due first at or after time; 0 without one.
int NoteSpriteManager2::getTheClosestNote(float time) const {
    float best = kFarFuture;
    int note = 0;
    for (NoteSprite2* block : blockPool.items()) {
        if (float(block->time) < time || float(block->time) >= best) continue;
        best = float(block->time);
        note = block->note;
    }
    return note;
}
