// A sprite of a picture file that can be sized exactly or fitted into a width, a height or a rectangle.
#include "MySpriteEx.h"

#include <string>
#include <vector>

#include "stage/Animation.h"
#include "stage/SpriteFrameCache.h"
#include "stage/TextureCache.h"

namespace {

// Scales a picture from its unscaled content size, so repeated sizing calls replace the earlier
// scale instead of adding to it. fitToRect picks the tighter side and leaves the scaling to
// fitToHeight or fitToWidth. changePicture swaps the texture but keeps the scale, so a caller that
// needs a certain size fits the sprite again afterwards.
constexpr int kAnimationFrames = 8;       // frames 01 to 08
constexpr float kAnimationDelay = 0.08f;  // seconds per frame

}  // namespace

MySpriteEx* MySpriteEx::create(const char* file) {
    if (!file) return nullptr;
    auto* sprite = new MySpriteEx();
    if (!sprite->initWithFile(file)) {
        // Not autoreleased yet, so a failed load has to be deleted here.
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void MySpriteEx::setSize(int width, int height) {
    // Recorded even when the picture has no size and the scale stays as it was.
    targetWidth = width;
    targetHeight = height;
    const stage::Size& picture = getContentSize();
    if (picture.width <= 0 || picture.height <= 0) return;
    // Each axis has its own scale, so proportions may change: a 256 x 256 picture set to 480 x 432
    // gets 1.875 and 1.6875.
    setScaleX(static_cast<float>(width) / picture.width);
    setScaleY(static_cast<float>(height) / picture.height);
}

float MySpriteEx::fitToWidth(int width) {
    float pictureWidth = getContentSize().width;
    float scale = pictureWidth > 0 ? static_cast<float>(width) / pictureWidth : 1;
    setScale(scale);
    return scale;
}

float MySpriteEx::fitToHeight(int height) {
    float pictureHeight = getContentSize().height;
    float scale = pictureHeight > 0 ? static_cast<float>(height) / pictureHeight : 1;
    setScale(scale);
    return scale;
}

// Compares picture height / rect height with picture width / rect width without dividing.
void MySpriteEx::fitToRect(const stage::Rect& rect) {
    const stage::Size& picture = getContentSize();
    // A 200 x 100 picture in a 640 x 240 rectangle compares 64000 with 48000, so the height
    // decides: scale 2.4, shown 480 x 240. The other choice, scale 3.2, would be 320 high and
    // stick out.
    if (picture.height * rect.size.width > picture.width * rect.size.height) {
        fitToHeight(static_cast<int>(rect.size.height));
    } else {
        fitToWidth(static_cast<int>(rect.size.width));
    }
}

void MySpriteEx::runAnimationFrames(const char* name, int, float) {
    if (!name) return;
    stage::SpriteFrameCache* cache = stage::SpriteFrameCache::shared();
    // The sheet has to be in the cache before its frames can be looked up by name.
    cache->addSpriteFramesWithFile(std::string(name) + ".plist");
    std::vector<stage::SpriteFrame*> frames;
    for (int i = 1; i <= kAnimationFrames; ++i) {
        std::string frameName = std::string(name) + (i < 10 ? "0" : "") + std::to_string(i) + ".png";
        // A frame missing from the sheet is skipped, and the animation runs with the rest.
        if (stage::SpriteFrame* frame = cache->getSpriteFrameByName(frameName)) frames.push_back(frame);
    }
    stage::Animation* animation = stage::Animation::createWithSpriteFrames(frames, kAnimationDelay);
    if (!animation) return;
    animation->setRestoreOriginalFrame(true);
    if (stage::Animate* animate = stage::Animate::create(animation)) runAction(animate);
}

void MySpriteEx::removeFromParent2() {
    if (getParent()) removeFromParent();
}

bool MySpriteEx::changePicture(const std::string& file) {
    stage::Texture2D* texture = stage::TextureCache::shared()->addImage(file);
    if (!texture) return false;
    setTexture(texture);
    // The old rectangle belongs to the former picture; without this a picture of another size
    // would be cut wrongly.
    setTextureRect(stage::Rect(stage::Vec2(), texture->getContentSize()));
    return true;
}
