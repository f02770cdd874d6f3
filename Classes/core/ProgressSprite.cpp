// The vertical song-progress bar of twenty segments; a touch on it reports a position as command 22.
#include "ProgressSprite.h"

#include <algorithm>

#include "AppContext.h"
#include "AppContextDelegate.h"
#include "stage/Director.h"
#include "stage/Sprite.h"
#include "stage/SpriteBatchNode.h"
#include "stage/Touch.h"
#include "stage/TouchDispatcher.h"

namespace {

constexpr int kSegmentCount = 20;
constexpr unsigned kBatchCapacity = 29;
constexpr float kMoveThreshold = 2;  // points a finger must move before it reports again

// Dimmed or lit segment.
void lightSegment(stage::Sprite* segment, bool lit) {
    segment->setOpacity(lit ? 140 : 100);
    segment->setColor(lit ? stage::Color3B{255, 128, 128} : stage::Color3B{128, 128, 128});
}

}  // namespace

ProgressSprite* ProgressSprite::create() {
    return stage::createAutoreleased<ProgressSprite>();
}

bool ProgressSprite::init() {
    if (!Layer::init()) return false;
    // Without the picture the layer still initialises: segments stays empty, layoutSegments has
    // nothing to do and touches are still measured against displayRect.
    segmentBatch = stage::SpriteBatchNode::create("blur_sun.png", kBatchCapacity);
    if (segmentBatch) {
        addChild(segmentBatch);
        for (int i = 0; i < kSegmentCount; ++i) {
            stage::Sprite* segment = stage::Sprite::createWithTexture(segmentBatch->getTexture());
            lightSegment(segment, false);
            segmentBatch->addChild(segment);
            // The vector holds bare pointers, and the batch node keeps the sprites alive as its
            // children. Removing one from the batch means removing it here too.
            segments.push_back(segment);
        }
    }
    setTouchEnabled(true);
    return true;
}

// Can be called before or after setProgress, since each stores its own value and lays out again
// from both. A bar 20 wide and 400 high gets segments of 20 x 20.
void ProgressSprite::setDisplayRect(const stage::Rect& rect) {
    displayRect = rect;
    segmentRect = stage::Rect(0, 0, rect.size.width, rect.size.height / kSegmentCount);
    layoutSegments();
}

// Only redraws and sends no command, so showing the playing position does not trigger a seek. In
// turn, a touch does not move the bar itself; it changes when this method is called.
void ProgressSprite::setProgress(int percent) {
    progress = std::clamp(percent, 0, 100);
    layoutSegments();
}

// Segment 0 is always lit; 100 lights all twenty.
void ProgressSprite::layoutSegments() {
    float height = segmentRect.size.height;
    for (size_t i = 0; i < segments.size(); ++i) {
        stage::Sprite* segment = segments[i];
        const stage::Size& picture = segment->getContentSize();
        // A picture without a size would make the scale a division by zero.
        if (picture.width > 0 && picture.height > 0) {
            segment->setScaleX(segmentRect.size.width / picture.width);
            // Segments are drawn half as high again as their spacing, so neighbours overlap:
            // spaced 20 apart, each is 30 high.
            segment->setScaleY(height * 1.5f / picture.height);
        }
        // The half step puts each position in the middle of its slot: in a bar 400 high, segment 0
        // is at 10 and segment 19 at 390 above the origin. Both coordinates are then cut to whole
        // points.
        float y = displayRect.origin.y + height * (static_cast<float>(i) + 0.5f);
        segment->setPosition(static_cast<float>(static_cast<int>(displayRect.origin.x)),
                             static_cast<float>(static_cast<int>(y)));
        // Each segment stands for five percent: 47 / 5 is 9, which lights segments 0 to 9, and 95
        // already lights the last one, 19.
        lightSegment(segment, static_cast<int>(i) <= progress / 5);
    }
}

void ProgressSprite::registerWithTouchDispatcher() {
    stage::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

// A touch off the bar gives -1, which report drops, and the false answer leaves the touch
// unclaimed.
bool ProgressSprite::onTouchBegan(stage::Touch* touch) {
    lastTouch = touch->getLocation();
    int value = touchedValue(touch);
    touchInside = value >= 0;
    report(value);
    return touchInside;
}

void ProgressSprite::onTouchMoved(stage::Touch* touch) {
    // Distance is measured from the last recorded point, not from the start, so small steps add
    // up: two moves of 1.5 points in one direction make 3 and report.
    if (touch->getLocation().distance(lastTouch) <= kMoveThreshold) return;
    lastTouch = touch->getLocation();
    // The position is tested again on every report, so a finger that slides off the bar sends
    // nothing and starts reporting again when it returns.
    report(touchedValue(touch));
}

void ProgressSprite::onTouchEnded(stage::Touch*) {
    touchInside = false;
}

// The hit area is four bar widths wide, centred on the segments; its edges count as inside. A bar
// without height (its rectangle not set yet) has no hit area.
int ProgressSprite::touchedValue(stage::Touch* touch) const {
    float barHeight = displayRect.size.height;
    if (barHeight <= 0) return -1;
    stage::Vec2 at = convertToNodeSpace(touch->getLocation());
    float x = displayRect.origin.x, y = displayRect.origin.y, halfWidth = 2 * displayRect.size.width;
    if (at.x < x - halfWidth || at.x > x + halfWidth || at.y < y || at.y > y + barHeight) return -1;
    // The fraction is cut off: 100 points up a bar 400 high gives 25, and the top edge gives
    // exactly 100.
    return static_cast<int>((at.y - y) * 100 / barHeight);
}

void ProgressSprite::report(int value) {
    if (value < 0) return;
    // The fallback is looked up at each report, so a change of the current command target takes
    // effect without a call to setReceiver.
    AppContextDelegate* target = receiver ? receiver : AppContext::sharedContext()->commandTarget;
    if (target) target->playCommand(kSeekCommand, value);
}
