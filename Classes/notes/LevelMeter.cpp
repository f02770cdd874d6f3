// The base of the level meters.
#include "LevelMeter.h"

#include "stage/Sprite.h"
#include "stage/SpriteBatchNode.h"

// The block takes the batch's own texture, which the batch needs of its children, and starts
// hidden until showUpTo lights it. Block 10 of 20 gets opacity 100 and a red part of 127. Indexes
// must stay below 36, since 40 + 6 * 36 is 256 and no longer fits the opacity byte.
stage::Sprite* LevelMeter::addBlock(stage::SpriteBatchNode* batch, int i, int count) {
    stage::Sprite* block = stage::Sprite::createWithTexture(batch->getTexture());
    block->setOpacity(static_cast<uint8_t>(blockOpacity(i)));
    block->setColor({static_cast<uint8_t>(i * 255 / count), 255, 126});
    block->setVisible(false);
    batch->addChild(block);
    return block;
}

stage::Sprite* LevelMeter::addMarker(stage::SpriteBatchNode* batch, int opacity) {
    stage::Sprite* marker = stage::Sprite::createWithTexture(batch->getTexture());
    marker->setOpacity(static_cast<uint8_t>(opacity));
    marker->setColor({255, 255, 255});
    batch->addChild(marker);
    return marker;
}

void LevelMeter::showUpTo(stage::Sprite* const* blocks, int count, int level) {
    for (int i = 0; i < count; ++i) {
        if (!blocks[i]) continue;
        // A level of 0 or less hides the whole set, and one above the count lights all of it.
        blocks[i]->setVisible(i < level);
        if (i < level) blocks[i]->setOpacity(static_cast<uint8_t>(blockOpacity(i)));
    }
}

void LevelMeter::scaleToCell(stage::Sprite* sprite, const stage::Size& cell) {
    if (!sprite) return;
    const stage::Size& picture = sprite->getContentSize();
    if (picture.width <= 0 || picture.height <= 0) return;
    sprite->setScaleX(cell.width / picture.width);
    sprite->setScaleY(cell.height / picture.height);
}

// A long frame steps a meter once, as the meters always did.
void LevelMeter::updateDeltaTime(double ms) {
    fallTimerMs += ms;
    if (fallTimerMs > kFallMs) {
        // The surplus is dropped, not carried over: with 16 ms frames the sum passes 50 on the
        // fourth, so the steps come 64 ms apart.
        fallTimerMs = 0;
        fallStep();
    }
    peakTimerMs += ms;
    if (peakTimerMs > kPeakMs) {
        peakTimerMs = 0;
        peakStep();
    }
}
