// The base of the level meters: the fall clock (every 50 ms), the marker clock (every 10 ms) and the
// tinted blocks they light.
#pragma once

#include "stage/Layer.h"

namespace stage {
class Sprite;
class SpriteBatchNode;
}  // namespace stage

class LevelMeter : public stage::Layer {
public:
    static constexpr double kFallMs = 50;
    static constexpr double kPeakMs = 10;

    // Advances both clocks by ms; each steps at most once a call. Both start full, so the first call
    // already steps both.
    void updateDeltaTime(double ms);
    const stage::Rect& getDisplayRect() const { return displayRect; }
    const stage::Rect& getCellRect() const { return cellRect; }
    int getType() const { return type; }
    // The lit opacity of block i.
    static int blockOpacity(int i) { return 40 + 6 * i; }

protected:
    // Shows the blocks up to the levels, then lowers the levels by one.
    virtual void fallStep() = 0;
    // Sinks the markers above their levels by a tenth of a level and moves them.
    virtual void peakStep() = 0;

    // Adds block i of `count` to `batch`: fainter and greener at the bottom, yellower toward the top.
    static stage::Sprite* addBlock(stage::SpriteBatchNode* batch, int i, int count);
    // Adds a white marker at `opacity` to `batch`.
    static stage::Sprite* addMarker(stage::SpriteBatchNode* batch, int opacity);
    // Shows blocks[0 .. level - 1] at their own opacity and hides the rest of the `count`.
    static void showUpTo(stage::Sprite* const* blocks, int count, int level);
    // Scales a sprite to exactly `cell`; one without a picture size stays as it is.
    static void scaleToCell(stage::Sprite* sprite, const stage::Size& cell);

    stage::SpriteBatchNode* blockBatch = nullptr;  // child holding the blocks, or null
    stage::SpriteBatchNode* peakBatch = nullptr;   // child holding the markers, or null
    stage::Rect displayRect{64, 120, 720, 120};    // origin is the centre
    stage::Rect cellRect;                          // size of one block cell
    int type = 0;                                  // picture set

private:
    double fallTimerMs = kFallMs;  // since the last fall, starts full
    double peakTimerMs = 100;      // since the last marker step, starts full
};
