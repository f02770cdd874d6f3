// The vertical song-progress bar of twenty segments; a touch on it reports a position as command 22.
#pragma once

#include <vector>

#include "stage/Layer.h"

namespace stage {
class Sprite;
class SpriteBatchNode;
}  // namespace stage

class AppContextDelegate;

class ProgressSprite : public stage::Layer {
public:
    // Command sent with the touched position (0 to 100).
    static constexpr int kSeekCommand = 22;

    // A bar with every segment dimmed, autoreleased.
    static ProgressSprite* create();
    bool init() override;

    // Where the bar stands, in the layer's coordinates; lays the segments out.
    void setDisplayRect(const stage::Rect& rect);
    // Shows `percent`, kept within 0 to 100.
    void setProgress(int percent);
    int getProgress() const { return progress; }
    // Receiver of command 22; null sends it to the current command target. Not owned.
    void setReceiver(AppContextDelegate* target) { receiver = target; }
    const std::vector<stage::Sprite*>& getSegments() const { return segments; }

    // A targeted handler of priority 0 that swallows the touches it claims.
    void registerWithTouchDispatcher() override;
    // Claims a touch on the bar and reports where it is.
    bool onTouchBegan(stage::Touch* touch) override;
    // Reports the finger again once it moved more than 2 points.
    void onTouchMoved(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;

private:
    // Scales, places and lights the segments.
    void layoutSegments();
    // The touch's position on the bar, 0 to 100, or -1 off the bar.
    int touchedValue(stage::Touch* touch) const;
    // Sends command 22 with `value` when the touch is on the bar.
    void report(int value);

    stage::Rect displayRect;                         // the bar, in the layer's coordinates
    stage::Rect segmentRect;                         // one segment: bar width x bar height / 20
    stage::SpriteBatchNode* segmentBatch = nullptr;  // child holding the segments; null without the picture
    std::vector<stage::Sprite*> segments;            // bottom to top, children of segmentBatch
    AppContextDelegate* receiver = nullptr;          // not owned; null: the current command target
    int progress = 0;                                // 0 to 100
    bool touchInside = false;                        // the current touch began on the bar
    stage::Vec2 lastTouch;                           // last reported touch, window coordinates
};
