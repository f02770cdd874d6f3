// A music staff that scrolls with time.
#include "StaveView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MySpriteEx.h"
#include "PianoKey.h"
#include "PianoKeyboard.h"
#include "StaveNoteSprite.h"
#include "stage/Sprite.h"

namespace {

// The view is this many spacings high, with baseY five spacings up. At spacing 10 that makes it
// 160 high with baseY 50. Every other vertical place in the layout is counted from baseY.
constexpr int kHeightInSpacings = 16;
constexpr uint8_t kLineOpacity = 85;
constexpr uint8_t kClefOpacity = 128;
constexpr uint8_t kHitLineOpacity = 90;
constexpr int kNoteZ = 2;
constexpr int kHitLineWidth = 8;
constexpr int kStrings = 6;
constexpr int kDrumRows = 8;
constexpr int kHintBeforeMs = 1000;   // a hint shows from this long before the note's time
constexpr int kHintAfterMs = 100;     // until this long after it
constexpr double kFadeSeconds = 0.6;  // swell and fade of a hit note
constexpr double kGoneSeconds = 0.7;  // a hit note of the game and drum modes leaves then

// A line spacing offset of each drum note's row from the base line; 0 for other notes.
int drumRow(int note) {
    // The rows run from -3 to 4, eight in all, and makeRows draws its kDrumRows lines from baseY +
    // 4 spacings down to baseY - 3. A new row outside that range would have no line under it.
    switch (note) {
        case 35:
            return -2;
        case 36:
            return -3;
        case 38:
        case 40:
            return -1;
        case 41:
        case 43:
            return 1;
        case 45:
        case 47:
            return 2;
        case 48:
        case 50:
            return 3;
        case 46:
        case 49:
        case 52:
        case 57:
            return 4;
        default:
            return 0;
    }
}

// A computed opacity as a byte.
uint8_t toOpacity(int value) {
    // The clamp matters for a fade that has run out: 0.65 s after a hit, 255 - 0.65 / 0.6 * 255 is
    // about -21, which would wrap to a nearly opaque byte instead of giving 0.
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

StaveView* StaveView::create(int lineSpacing, int noteSize, int width, int mode) {
    return stage::createAutoreleased<StaveView>(lineSpacing, noteSize, width, mode);
}

bool StaveView::init(int spacing, int size, int viewWidth, int viewMode) {
    lineSpacing = spacing;
    noteSize = size;
    width = viewWidth;
    mode = viewMode;
    // This must be set before makeLayout, which measures lines, clefs and hit line from it.
    baseY = 5 * spacing;
    if (!LayerColor::init({0, 128, 128, 0}, static_cast<float>(viewWidth),
                          static_cast<float>(kHeightInSpacings * spacing)))
        return false;
    // makeRows reads the screen width and scale through this pointer, so it is fetched before the
    // layout.
    uiDefinition = AppContext::sharedContext()->sharedAppUIDef();
    makeLayout();
    return true;
}

// The order counts: makeStaves or makeRows chooses the direction and the hit line's place and
// height, and the speed and the hit line picture are then made from them.
void StaveView::makeLayout() {
    centreX = width / 2;
    rightLimit = width - 10;
    if (mode == kGame || mode == kFreePlay) {
        makeStaves();
    } else {
        makeRows(mode == kDrums ? kDrumRows : kStrings);
    }
    spanMs = mode == kFreePlay ? 7000 : 4000;
    // Width 810 in the game mode gives 800 / 4000 = 0.2 px per ms. In the drum and guitar modes
    // the direction makes it -0.2, so the position formulas work for both ways of travel.
    speed = static_cast<float>(direction * rightLimit) / static_cast<float>(spanMs);
    hitLine = addLine("linesolid_v.png", kHitLineWidth, static_cast<float>(hitLineHeight),
                      stage::Vec2(static_cast<float>(hitX), static_cast<float>(hitLineY)), kHitLineOpacity);
}

void StaveView::makeStaves() {
    const int s = lineSpacing;
    direction = 1;
    // Notes move left here, so the free play line sits far to the right to leave a played note a
    // long drift: at width 1000 it is at 800, against 300 in the game.
    hitX = static_cast<int>(width * (mode == kGame ? 0.3 : 0.8));
    clefHeight = 8 * s;
    clefX = 12 * s;
    // At spacing 10 the upper staff's lines lie at y 70 down to 30 and the lower one's at -40 down
    // to -80. The hit line, centred at 5 and 200 high, crosses both.
    const int lowerTop = baseY - 9 * s;
    const float length = static_cast<float>(width - 16 * s);
    for (int i = 0; i < 5; ++i) {
        addLine("linesolid_h.png", length, 2, stage::Vec2(centreX, baseY + 2 * s - i * s), kLineOpacity);
        addLine("linesolid_h.png", length, 2, stage::Vec2(centreX, lowerTop - i * s), kLineOpacity);
    }
    const char* clefs[] = {"music_note_high.png", "music_note_low.png"};
    const int clefYs[] = {baseY, baseY - 11 * s};
    for (int i = 0; i < 2; ++i) {
        MySpriteEx* clef = MySpriteEx::create(clefs[i]);
        if (!clef) continue;
        float scale = clef->fitToHeight(clefHeight);
        clef->setPosition(clefX, clefYs[i]);
        clef->setOpacity(kClefOpacity);
        addChild(clef);
        // The content size is unscaled, hence the factor. The second clef overwrites the first
        // one's width, and a missing picture leaves the value as it was.
        clefWidth = static_cast<int>(clef->getContentSize().width * scale);
    }
    hitLineY = (lowerTop + baseY) / 2;
    hitLineHeight = 20 * s;
}

void StaveView::makeRows(int count) {
    const int s = lineSpacing;
    direction = -1;
    // The hit line is measured back from the screen's right edge, not from the view's width. Notes
    // come from the left, so the clef, which ends their path, is placed to the right of the line.
    hitX = uiDefinition->screenWidth - static_cast<int>((width - 10) * 0.2);
    clefHeight = static_cast<int>(100 * uiDefinition->uiScale);
    clefX = hitX + clefHeight;
    for (int i = 0; i < count; ++i)
        addLine("linesolid_h.png", static_cast<float>(static_cast<int>(width * 0.8)), 2,
                stage::Vec2(centreX, baseY + 4 * s - i * s), kLineOpacity);
    // The drum picture is not shown: it only measures the clef.
    stage::RefPtr<MySpriteEx> drum = MySpriteEx::create("music_drum.png");
    // Without the picture the width stays 0, and isPastClef then compares with clefX alone.
    if (drum) clefWidth = static_cast<int>(drum->getContentSize().width * drum->fitToHeight(clefHeight));
    hitLineY = baseY;
    hitLineHeight = 10 * s;
}

stage::Sprite* StaveView::addLine(const char* picture, float lineWidth, float lineHeight,
                                  const stage::Vec2& at, uint8_t opacity) {
    MySpriteEx* line = MySpriteEx::create(picture);
    if (!line) return nullptr;
    line->setSize(static_cast<int>(lineWidth), static_cast<int>(lineHeight));
    line->setPosition(at);
    line->setOpacity(opacity);
    addChild(line);
    return line;
}

void StaveView::setKeyboard(PianoKeyboard* linked) {
    keyboard = linked;
    // Call this after init, since the mode and the line places are needed. In other modes the
    // keyboard is only remembered for the hints.
    if (mode != kGuitar || !keyboard || !keyboard->getKeys()) return;
    const auto& keys = *keyboard->getKeys();
    // String i gets the same height as line i of makeRows. The second bound covers a keyboard with
    // fewer keys than strings.
    for (int i = 0; i < kStrings && i < static_cast<int>(keys.count()); ++i)
        keys[i]->setPosition(stage::Vec2(centreX, baseY + 4 * lineSpacing - i * lineSpacing));
}

int StaveView::drumRowY(int note) const {
    return baseY + drumRow(note) * lineSpacing;
}

StaveNoteSprite* StaveView::addNote(int note, int unused, int timeMs, int style, const std::string& lyric) {
    const bool now = timeMs < 0;
    // A note played now takes the song clock as its time, so at 2.5 s it is stamped 2500 and the
    // formula below puts it at the hit line.
    if (now) timeMs = static_cast<int>(clock * 1000);
    StaveNoteSprite* sprite = StaveNoteSprite::create();
    if (!sprite) return nullptr;
    sprite->setDelegate(delegate);
    int y = 0;
    if (mode == kDrums) {
        sprite->setNote(note, unused, timeMs, noteSize, StaveNoteSprite::kDrum, lyric);
        y = drumRowY(note);
    } else {
        // The size given to create counts only in the drum and guitar modes; the others replace it
        // with ten spacings.
        if (mode != kGuitar) noteSize = 10 * lineSpacing;
        sprite->setNote(note, unused, timeMs, noteSize, style, lyric);
        // Note 71 sits on baseY, and each number above or below it moves half a spacing: at
        // spacing 10, note 73 is 10 px higher.
        y = static_cast<int>(baseY + (note - 71) * lineSpacing / 2.0);
    }
    notes.add(sprite);
    addChild(sprite, kNoteZ);
    // The note starts where constant speed would have it. With hitX 300, speed 0.2, clock 1 s and
    // time 3000, x is 300 + 2000 * 0.2 = 700. A negative speed puts a coming note left of the
    // line.
    const int x = static_cast<int>(hitX - (clock * 1000 - timeMs) * speed);
    sprite->setPosition(stage::Vec2(x, y));
    // The hit comes after the positioning because hitNote hands the sprite its current place as
    // the starting point.
    if (now) hitNote(sprite);
    return sprite;
}

// This only advances time and the sprites' own state; updateAllNoteSprites moves the notes by the
// clock set here. The clock can be reset by setCurrentPlayTime, while the timer just runs on, so
// the age of a hit note survives a jump in the song.
void StaveView::updateStaveDeltaTime(double seconds) {
    clock += seconds;
    timer += seconds;
    stage::RefArray<StaveNoteSprite> walk = notes;
    for (size_t i = walk.count(); i-- > 0;) walk[i]->updateDeltaTime(seconds);
}

void StaveView::updateAllNoteSprites(double seconds) {
    // The order lets a note that hits itself in the first pass get its after-hit look in the same
    // frame.
    updateSpriteBeforeHit(seconds);
    updateSpriteAfterHit();
}

void StaveView::hitNote(StaveNoteSprite* sprite) {
    const stage::Vec2& at = sprite->getPosition();
    sprite->hit(timer, static_cast<int>(at.x), static_cast<int>(at.y));
}

void StaveView::hitNote(int note, int timeMs, int) {
    // Note and time must match exactly, and duplicates are all hit. The duration is ignored.
    stage::RefArray<StaveNoteSprite> walk = notes;
    for (StaveNoteSprite* sprite : walk)
        if (!sprite->isHit() && sprite->getNote() == note && sprite->getTime() == timeMs) hitNote(sprite);
}

bool StaveView::isPastClef(float x) const {
    // Multiplying by the direction turns the comparison round: at +1 it means x is left of the
    // clef's middle, at -1 right of it.
    return direction * x < direction * (clefX + clefWidth / 2);
}

void StaveView::removeNote(StaveNoteSprite* sprite) {
    sprite->removeFromParentAndCleanup(true);
    notes.remove(sprite);
}

void StaveView::updateHint(StaveNoteSprite* sprite, int t) {
    PianoKey* key = keyboard ? keyboard->getKeyByNote(sprite->getNote()) : nullptr;
    // The hint shows for t from -100 up to, but not including, 1000. A note without a key on the
    // linked keyboard gets none.
    if (!key || t < -kHintAfterMs || t >= kHintBeforeMs) {
        sprite->displayHint(false, {}, 0);
        return;
    }
    stage::Vec2 at = keyboard->getKeyPositionByNote(sprite->getNote());
    at.y -= key->getActualHeightF() / (key->isBlackKey() ? 6 : 4);
    // The point is in the keyboard's space, while the hint is given in this view's space, so it
    // goes through world coordinates.
    at = convertToNodeSpace(keyboard->convertToWorldSpace(at));
    // The last value grows as the note nears: 50 at t = 500, 100 at t = 0 and 110 at t = -100.
    sprite->displayHint(true, at, (kHintBeforeMs - t) / 10);
}

float StaveView::approach(float x, int t, double dt) const {
    const float limit = std::abs(speed) * (mode == kGame ? 1.5f : 1.05f);
    const float distance = hitX - x;
    float rate = 0;
    if (t > 10) {
        // Distance over time left is the speed that arrives exactly on time, and the limit keeps a
        // lagging note from leaping. For x 700, hitX 300 and t 2000 the rate is 0.2, and a 0.016 s
        // frame moves it 3.2 px. The last 10 ms use a fixed rate, which avoids dividing by zero;
        // after its time the note stays put.
        rate = std::min(std::abs(distance) / t, limit);
    } else if (t >= 0) {
        rate = std::abs(speed) * (mode == kGame ? 1.2f : 1.05f);
    }
    // Never past the hit line: a note arrives there on time and stops. The step keeps its fraction:
    // whole pixels a frame would fall behind the stave's speed.
    const float step = std::min(static_cast<float>(dt * 1000 * rate), std::abs(distance));
    return x + (distance < 0 ? -step : step);
}

void StaveView::updateSpriteBeforeHit(double dt) {
    // The walk uses a copy, because removeNote takes entries out of notes on the way.
    stage::RefArray<StaveNoteSprite> walk = notes;
    for (size_t i = walk.count(); i-- > 0;) {
        StaveNoteSprite* sprite = walk[i];
        if (sprite->isHit()) continue;
        const int t = sprite->getTime() - static_cast<int>(clock * 1000);
        if (sprite->getStyle() == StaveNoteSprite::kSelfHit && t <= 0) {
            hitNote(sprite);
            continue;
        }
        if ((mode == kGame || mode == kFreePlay) && sprite->getStyle() != StaveNoteSprite::kSelfHit)
            updateHint(sprite, t);
        stage::Vec2 at = sprite->getPosition();
        if (isPastClef(at.x)) {
            removeNote(sprite);
            continue;
        }
        if (mode == kFreePlay) {
            // Free play computes x afresh from the clock, so a jump in the song moves the note at
            // once; approach steps on from the last x.
            at.x = static_cast<int>(hitX - direction * (clock * 1000 - sprite->getTime()) * speed);
        } else {
            at.x = approach(at.x, t, dt);
        }
        sprite->setPosition(at);
    }
}

uint8_t StaveView::clefFade(int x) const {
    const int half = clefWidth / 2;
    const int distance = std::abs(x - clefX - half);
    // A half of 0 would divide by zero below. With clefWidth 60 and clefX 120 the middle is 150: x
    // 165 gives 15 * 255 / 30 = 127, and from 30 px away the note is opaque.
    if (half == 0 || distance >= clefWidth) return 255;
    return toOpacity(distance * 255 / half);
}

void StaveView::updateSpriteAfterHit() {
    stage::RefArray<StaveNoteSprite> walk = notes;
    for (size_t i = walk.count(); i-- > 0;) {
        StaveNoteSprite* sprite = walk[i];
        if (!sprite->isHit()) continue;
        const double d = timer - sprite->getHitTime();
        if (isPastClef(sprite->getPosition().x) || ((mode == kGame || mode == kDrums) && d > kGoneSeconds)) {
            removeNote(sprite);
            continue;
        }
        if (mode == kFreePlay) {
            // Counting from the start place each frame keeps the truncation from adding up. From
            // 648 at 800 / 7000 px per ms, one second later x is 533.
            const int x = static_cast<int>(sprite->getStartX() - d * 1000 * speed);
            sprite->setPosition(stage::Vec2(x, sprite->getPosition().y));
            sprite->setOpacity(clefFade(x));
        } else {
            // At 0.3 s the note is 2.2 times its size at opacity 127.
            sprite->setScale(static_cast<float>(1 + 4 * d));
            sprite->setOpacity(toOpacity(static_cast<int>(255 - d / kFadeSeconds * 255)));
        }
    }
}

StaveNoteSprite* StaveView::getHitInSideNextNote(const stage::Vec2* points, int n) const {
    // Notes are tried in the order added, so where two overlap the earlier one wins, whichever
    // point touched it. With n of 0 the result is null.
    for (StaveNoteSprite* sprite : notes) {
        if (sprite->isHit() || !sprite->isVisible()) continue;
        for (int i = 0; i < n; ++i)
            if (sprite->isHitInSrite(points[i].x, points[i].y)) return sprite;
    }
    return nullptr;
}

bool StaveView::isHitInSideNextNote(const stage::Vec2* points, int n) const {
    return getHitInSideNextNote(points, n) != nullptr;
}

void StaveView::removeAllNotes() {
    // This loop walks notes itself, so the array is emptied only afterwards.
    for (StaveNoteSprite* sprite : notes) sprite->removeFromParentAndCleanup(true);
    notes.clear();
}

bool StaveView::hitCloestNoteInStaveView(const stage::Vec2&) const {
    return !notes.empty();
}
