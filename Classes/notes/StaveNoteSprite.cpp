// One note written on the staff: its picture, tint, lyric and hint star.
#include "StaveNoteSprite.h"

#include <algorithm>
#include <cstdlib>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "DrumPicture.h"
#include "MySpriteEx.h"
#include "PianoKeyDelegate.h"
#include "stage/LabelTTF.h"
#include "stage/Sprite.h"

namespace {

// Shows one staff note as children of a layer that itself stays put: a picture, an optional lyric
// and an optional hint star. setNote needs the UI definition fetched by init and rebuilds the
// children; moving and scaling then act on the picture, not the layer. hit stores the moment,
// drops the star and reveals the lyric. Apart from that, fireNoteWithDelay arms a counter that
// updateDeltaTime advances until one touch event goes to the delegate.
constexpr stage::Color3B kSelfHitTint{0, 255, 0};
constexpr uint8_t kSelfHitOpacity = 90;
constexpr int kLyricFontSize = 18;
constexpr int kHintOpacity = 180;  // star opacity at full strength

}  // namespace

StaveNoteSprite* StaveNoteSprite::create() {
    return stage::createAutoreleased<StaveNoteSprite>();
}

bool StaveNoteSprite::init() {
    if (!StaveSpriteBase::init()) return false;
    uiDefinition = AppContext::sharedContext()->sharedAppUIDef();
    return true;
}

const char* StaveNoteSprite::pictureFor(int style, int note) {
    if (style == kDrum) return drumNotePicture(note, "drum128.png");
    if (style == kStemUp) return "note_1_4_up_blur.png";
    // The remaining styles go by pitch: note 71 gets the stem down, 72 the stem up.
    if (style == kSelfHit || note < 72) return "note_1_4_down_blur.png";
    return "note_1_4_up_blur.png";
}

void StaveNoteSprite::setNote(int value, int, int timeMs, int size, int noteStyle, const std::string& lyric) {
    removeAllChildrenWithCleanup(true);
    // The children are gone, so pointers to them must not outlive this point.
    noteSprite = nullptr;
    lyricLabel = nullptr;
    hintSprite = nullptr;
    note = value;
    time = timeMs;
    noteSize = size;
    style = noteStyle;
    noteSprite = MySpriteEx::create(pictureFor(style, note));
    if (noteSprite) {
        // Kept so that setScale multiplies the fitted size instead of replacing it.
        baseScale = noteSprite->fitToHeight(size);
        addChild(noteSprite);
        if (style == kSelfHit) {
            noteSprite->setColor(kSelfHitTint);
            noteSprite->setOpacity(kSelfHitOpacity);
        } else {
            // Conversion to a byte keeps each component modulo 256.
            int d = std::abs(note - 40);
            // Note 60 has d = 20: green 175, blue 120. Note 100 has d = 60: blue 360 wraps to 104.
            noteSprite->setColor({255, static_cast<uint8_t>(255 - 4 * d), static_cast<uint8_t>(6 * d)});
        }
    }
    if (lyric.empty()) return;
    lyricLabel = stage::LabelTTF::create(lyric, AppContext::sharedContext()->fontName,
                                         kLyricFontSize * uiDefinition->uiScale);
    if (!lyricLabel) return;
    lyricLabel->setOpacity(0);
    addChild(lyricLabel);
    placeLyric();
}

void StaveNoteSprite::setPosition(const stage::Vec2& at) {
    position = at;
    // setNote leaves a new picture unplaced, so call this after it.
    if (noteSprite) noteSprite->setPosition(at);
    placeLyric();
}

void StaveNoteSprite::placeLyric() {
    if (lyricLabel) lyricLabel->setPosition(position.x, position.y + noteSize);
}

void StaveNoteSprite::setScale(float factor) {
    if (noteSprite) noteSprite->setScale(baseScale * factor);
}

void StaveNoteSprite::setOpacity(uint8_t opacity) {
    StaveSpriteBase::setOpacity(opacity);
    if (noteSprite) noteSprite->setOpacity(opacity);
}

void StaveNoteSprite::hit(double seconds, int x, int y) {
    hitFlag = true;
    hitTime = seconds;
    startX = x;
    startY = y;
    displayHint(false, {}, 0);
    if (lyricLabel) lyricLabel->setOpacity(255);
}

void StaveNoteSprite::displayHint(bool show, const stage::Vec2& at, int strength) {
    if (!show) {
        if (hintSprite) hintSprite->removeFromParentAndCleanup(true);
        hintSprite = nullptr;
        return;
    }
    if (!hintSprite) {
        hintSprite = stage::Sprite::create("star2_64.png");
        if (!hintSprite) return;
        addChild(hintSprite);
    }
    hintSprite->setPosition(at);
    // Strength 100 gives opacity 180 and 110 gives 198.
    hintSprite->setOpacity(static_cast<uint8_t>(std::clamp(strength * kHintOpacity / 100, 0, 255)));
    hintSprite->setScale((0.4f + 0.6f * strength / 100) * uiDefinition->uiScale);
}

bool StaveNoteSprite::isHitInSrite(float x, float y) const {
    int half = noteSize / 2;
    return stage::Rect(position.x - half, position.y - half, noteSize, noteSize).containsPoint({x, y});
}

void StaveNoteSprite::updateDeltaTime(double seconds) {
    if (fireCounterMs == 0) return;
    fireCounterMs += static_cast<int>(seconds * 1000);
    // Counting starts at 1, so a 16 ms frame reaches 17 and fires at once.
    if (fireCounterMs <= kFireMs) return;
    // Cleared before the event, so a delegate that arms the note again keeps its new count.
    fireCounterMs = 0;
    fireNote();
}

void StaveNoteSprite::fireNoteWithDelay(int delayMs) {
    fireDelayMs = delayMs;
    fireCounterMs = 1;
}

void StaveNoteSprite::fireNote() {
    if (delegate) delegate->fireKeyTouchEvent(1, note, 0);
}
