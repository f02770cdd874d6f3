// Frame animations and the Animate action.
#include "Animation.h"

#include <algorithm>

#include "Sprite.h"
#include "TextureCache.h"

namespace stage {

// Builds lists of sprite frames and plays them on a sprite. Animate takes its duration from the
// Animation in init, looks for a sprite in startWithTarget, turns progress into a frame index in
// update, and in stop puts the earlier frame back if that was asked for. With a target that is not
// a sprite, update and stop change no picture.
Animation* Animation::create() {
    return createWithSpriteFrames({}, 0);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    for (SpriteFrame* frame : frames) addSpriteFrame(frame);
    delayPerUnit_ = delayPerUnit;
    loops_ = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // Null frames are skipped, so update can use the entries of frames_ without a check.
    if (frame) frames_.emplace_back(frame);
}

bool Animation::addSpriteFrameWithFileName(const std::string& file) {
    Texture2D* texture = TextureCache::shared()->addImage(file);
    if (!texture) return false;
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize())));
    return true;
}

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    // update takes a remainder by the frame count and subtracts 1 from the total, so both must be
    // above 0.
    if (!animation || animation->getFrames().empty() || animation->getLoops() == 0) return false;
    animation_ = animation;
    return ActionInterval::init(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    original_ = sprite_ && animation_->getRestoreOriginalFrame() ? sprite_->displayFrame() : nullptr;
    // Matches no index, so the first update sets a frame even when it is frame 0.
    shownIndex_ = -1;
}

void Animate::update(float t) {
    if (!sprite_) return;
    const auto& frames = animation_->getFrames();
    // Frame k of the whole run shows from k / total to (k + 1) / total; t = 1 shows the last.
    size_t total = frames.size() * animation_->getLoops();
    // With 4 frames and 2 loops total is 8: t = 0.6 gives step 4, which is index 0 again, and t =
    // 1 gives 8, cut to 7, index 3.
    size_t step = std::min(size_t(std::max(t, 0.0f) * float(total)), total - 1);
    int index = int(step % frames.size());
    if (index == shownIndex_) return;
    shownIndex_ = index;
    sprite_->setDisplayFrame(frames[size_t(index)].get());
}

void Animate::stop() {
    if (sprite_ && original_) sprite_->setDisplayFrame(original_.get());
    // With both members cleared, a second stop leaves the sprite alone.
    sprite_ = nullptr;
    original_ = nullptr;
    ActionInterval::stop();
}

}  // namespace stage
