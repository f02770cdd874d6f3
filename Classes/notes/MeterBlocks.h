// The blocks of the level meters: a column or row of tinted blocks lit up to a level.
#pragma once

#include "stage/Geometry.h"

namespace stage {
class Sprite;
class SpriteBatchNode;
}  // namespace stage

class MeterBlocks {
public:
    // Adds block i of `count` to `batch`: fainter and greener at the bottom, yellower toward the top.
    static stage::Sprite* addBlock(stage::SpriteBatchNode* batch, int i, int count);
    // Adds a white marker at `opacity` to `batch`.
    static stage::Sprite* addMarker(stage::SpriteBatchNode* batch, int opacity);
    // Shows blocks[0 .. level - 1] at their own opacity and hides the rest of the `count`.
    static void showUpTo(stage::Sprite* const* blocks, int count, int level);
    // Scales a sprite to exactly `cell`; one without a picture size stays as it is.
    static void scaleToCell(stage::Sprite* sprite, const stage::Size& cell);
    // The lit opacity of block i.
    static int blockOpacity(int i) { return 40 + 6 * i; }
};
