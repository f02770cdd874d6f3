// The speaker meter: one row of 7 blocks with a sliding marker.
#include "SpeakerSprite.h"

#include <algorithm>

#include "stage/Sprite.h"
#include "stage/SpriteBatchNode.h"

namespace {

// Turns note velocities into a lit row of blocks and a sliding marker. fireNote only raises the
// level and the peak; fallStep and peakStep do the drawing and let both sink again. The level
// counts blocks and the peak tenths of a block, so the two are compared through a factor of 10.
constexpr char kBlockPicture[] = "eq_block128_v.png";
constexpr int kMarkerOpacity = 120;

}  // namespace

SpeakerSprite* SpeakerSprite::create(int type) {
    return stage::createAutoreleased<SpeakerSprite>(type);
}

bool SpeakerSprite::init(int meterType) {
    if (!LevelMeter::init()) return false;
    type = meterType;
    blockBatch = stage::SpriteBatchNode::create(kBlockPicture, kBlocks);
    peakBatch = stage::SpriteBatchNode::create(kBlockPicture, 1);
    if (blockBatch && peakBatch) {
        for (int i = 0; i < kBlocks; ++i) blocks[i] = addBlock(blockBatch, i, kBlocks);
        peakSprite = addMarker(peakBatch, kMarkerOpacity);
        addChild(blockBatch);
        addChild(peakBatch);
    }
    setDisplayRect(displayRect);
    scheduleUpdate();
    return true;
}

float SpeakerSprite::cellX(double i) const {
    float left = displayRect.origin.x - displayRect.size.width / 2;
    // The half cell is cut to whole points: a cell 15 wide puts its centre 7 from its left edge.
    return left + static_cast<float>(static_cast<int>(cellRect.size.width) / 2) +
           static_cast<float>(i * cellRect.size.width);
}

void SpeakerSprite::setDisplayRect(const stage::Rect& rect) {
    displayRect = rect;
    stage::Size cell(rect.size.width / kBlocks, rect.size.height);
    cellRect = stage::Rect(0, 0, cell.width, cell.height);
    for (int i = 0; i < kBlocks; ++i) {
        if (!blocks[i]) continue;
        scaleToCell(blocks[i], cell);
        blocks[i]->setPosition(cellX(i), rect.origin.y);
    }
    if (!peakSprite) return;
    scaleToCell(peakSprite, cell);
    peakSprite->setPosition(cellX(peakLevel / 10.0), rect.origin.y);
}

void SpeakerSprite::fireNote(int, int, int velocity, bool) {
    // Velocity 100 gives 700 / 128 = 5 and 127 gives 6; a softer note never lowers the level.
    level = std::max(level, std::clamp(velocity * kBlocks / 128, 0, kBlocks));
    peakLevel = std::max(peakLevel, level * 10);
}

void SpeakerSprite::update(float dt) {
    updateDeltaTime(static_cast<int>(dt * 1000));
}

void SpeakerSprite::fallStep() {
    // Drawn before the level drops, so a new level is shown in full for one step.
    showUpTo(blocks.data(), kBlocks, level);
    if (level > 0) --level;
}

void SpeakerSprite::peakStep() {
    // The marker stops at the level: level 3 holds it at 30.
    if (peakLevel > 10 * level) --peakLevel;
    if (peakSprite) peakSprite->setPosition(cellX(peakLevel / 10.0), displayRect.origin.y);
}
