// Frame animation: a list of sprite frames with a delay each, and the action that plays it on a sprite.
#pragma once

#include <string>
#include <vector>

#include "Action.h"
#include "SpriteFrame.h"

namespace stage {

class Sprite;

// Frames shown one after another, each for delayPerUnit seconds, `loops` times over.
class Animation : public Ref {
public:
    Animation() = default;

    // An empty animation (add frames afterwards).
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

    void addSpriteFrame(SpriteFrame* frame);
    // Adds a frame of a whole picture file; false (nothing added) when it cannot be loaded.
    bool addSpriteFrameWithFileName(const std::string& file);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    // Whether the sprite shows what it showed before once the animation stops.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    // Seconds for all frames and loops.
    float getDuration() const { return delayPerUnit_ * float(frames_.size() * loops_); }

private:
    std::vector<RefPtr<SpriteFrame>> frames_;  // in display order
    float delayPerUnit_ = 0;                   // seconds per frame
    unsigned loops_ = 1;                       // plays through this many times
    bool restoreOriginalFrame_ = false;        // show the sprite's own frame again at the end
};

// Plays an animation on a sprite by swapping its display frame (other targets are left alone).
class Animate : public ActionInterval {
public:
    Animate() = default;

    // An action for the animation; null for a null or empty animation.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    RefPtr<Animation> animation_;   // what is played
    RefPtr<SpriteFrame> original_;  // the sprite's frame before the start
    Sprite* sprite_ = nullptr;      // target as a sprite, null when it is none
    int shownIndex_ = -1;           // frame on display, -1 none yet
};

}  // namespace stage
