// The flute's held note: two half-circle ends joined by a bar as long as the note, with three pulsing
// stars and a fire while it sounds.
#include "NoteSpriteFlute.h"

#include <cmath>

#include "AppUIDefinition.h"
#include "MidiEvent.h"
#include "MySpriteEx.h"
#include "NoteSpriteSubFire.h"
#include "stage/LabelTTF.h"

namespace {

constexpr stage::Color3B kGreen{0, 255, 0};
constexpr stage::Color3B kWhite{255, 255, 255};

}  // namespace

NoteSpriteFlute::NoteSpriteFlute() : NoteSpriteHeld(Style{65, 1.3f, 600, true, true, 1}) {}

NoteSpriteFlute* NoteSpriteFlute::create() {
    return stage::createAutoreleased<NoteSpriteFlute>();
}

NoteSpriteFlute::~NoteSpriteFlute() {
    // init stops early when the base fails, which leaves these pointers null, hence the checks.
    for (stage::Sprite* part : bodyParts())
        if (part) part->release();
    for (stage::Sprite* star : stars)
        if (star) star->release();
}

bool NoteSpriteFlute::init() {
    if (!NoteSpriteHeld::init()) return false;
    innerUp = addPart<stage::Sprite>("half_circle_in_up.png", 1, partScale);
    innerDown = addPart<stage::Sprite>("half_circle_in_down.png", 1, partScale);
    outerUp = addPart<stage::Sprite>("half_circle_out_up.png", 3, partScale);
    outerDown = addPart<stage::Sprite>("half_circle_out_down.png", 3, partScale);
    bar = addPart<MySpriteEx>("light_block_80x20.png", 2, partScale);
    for (stage::Sprite*& star : stars) {
        star = addPart<stage::Sprite>("red_star32.png", 3, partScale);
        if (star) star->setVisible(false);
    }
    // Every part is needed: the other methods use them without null checks, so one missing picture
    // fails the whole note.
    for (stage::Sprite* part : bodyParts())
        if (!part) return false;
    return stars[0] && stars[1] && stars[2];
}

std::array<stage::Sprite*, 5> NoteSpriteFlute::bodyParts() const {
    return {innerUp, innerDown, outerUp, outerDown, bar};
}

// Length does not affect the colours here. resetParts sets them, and the beam's depends on whether
// the note is melody.
void NoteSpriteFlute::colourByLength(bool) {}

void NoteSpriteFlute::resetParts() {
    beam.sprite->setColor(event->isMelodyEvent() ? kWhite : stage::Color3B{50, 250, 20});
    for (stage::Sprite* part : {static_cast<stage::Sprite*>(bar), innerDown, innerUp}) part->setColor(kGreen);
    outerDown->setColor(kWhite);
    outerUp->setColor(kWhite);
    for (stage::Sprite* part : bodyParts()) part->setOpacity(180);
    for (stage::Sprite* star : stars) {
        star->setVisible(false);
        star->setOpacity(180);
    }
}

void NoteSpriteFlute::hitParts() {
    for (stage::Sprite* part : bodyParts()) part->setColor(kWhite);
    startFire();
    // setNotePartsVisible leaves the stars out, so they are shown only here and hidden again by
    // onFadeStart or resetParts.
    for (stage::Sprite* star : stars) star->setVisible(true);
    // hitSprite has already set hit, so this layout also places the stars, which would otherwise
    // appear at their old spot.
    layoutParts(position);
}

void NoteSpriteFlute::onFadeStart() {
    for (stage::Sprite* star : stars) star->setVisible(false);
}

void NoteSpriteFlute::stepParts(int frameMs) {
    // Until the hit the pulse is held at its start values, so each hold begins with full, steady
    // stars.
    if (!hit) {
        starOpacity = 180;
        starScale = 1;
        starPhase = 0;
        return;
    }
    starPhase += frameMs;
    // A sawtooth of 200 ms: s climbs from 0.5 at phase 0 through 0.75 at 100 to just under 1 at
    // 199, then drops back. Opacity follows it from 90 to 179.
    float s = ((starPhase % 200) - 100) * 0.5f / 200 + 0.75f;
    starOpacity = static_cast<uint8_t>(std::trunc(180 * s));
    starScale = s;
}

void NoteSpriteFlute::layoutParts(const stage::Vec2& p) {
    // u is the offset of the end pieces. With partScale 0.5 it is 8, so a tail of 100 puts the
    // upper halves at y + 108.
    float u = 16 * partScale;
    outerDown->setPosition(p);
    ratePicture->setPosition(p);
    innerDown->setPosition(p.x, p.y - u);
    innerUp->setPosition(p.x, p.y + tailLength + u);
    outerUp->setPosition(p.x, p.y + tailLength + u);
    // The bar is centred halfway up the tail and made 2 points longer, so it reaches 1 point past
    // the tail at each end: a tail of 100 gives a bar of 102 centred at y + 50.
    bar->setPosition(p.x, p.y + tailLength / 2);
    bar->setSize(static_cast<int>(80 * partScale), static_cast<int>(tailLength + 2));
    // Layout runs on every move, so it has to ask partsShown; otherwise moving a hidden note would
    // bring its bar back.
    bar->setVisible(partsShown && tailLength > 0);
    if (!hit) return;
    const float offsets[3] = {16, 0, -16};
    for (int i = 0; i < 3; ++i) {
        stars[i]->setPosition(p.x + offsets[i], p.y);
        stars[i]->setOpacity(starOpacity);
        stars[i]->setScale(starScale);
    }
}

void NoteSpriteFlute::setNotePartsVisible(bool visible) {
    partsShown = visible;
    for (stage::Sprite* part : bodyParts()) part->setVisible(visible);
    // The loop above has just shown the bar too; a short note, whose tail is 0, has to hide it
    // again.
    bar->setVisible(visible && tailLength > 0);
    ratePicture->setVisible(visible);
    lyricLabel->setVisible(visible);
}

void NoteSpriteFlute::setNotePartsOpacity(int opacity) {
    auto value = static_cast<uint8_t>(opacity);
    for (stage::Sprite* part : bodyParts()) part->setOpacity(value);
    if (hasWord) lyricLabel->setOpacity(value);
    for (stage::Sprite* star : stars) star->setOpacity(value);
}
