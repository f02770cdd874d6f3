// Sprite frames: a texture and the rectangle of it one picture occupies.
#include "SpriteFrame.h"

#include "TextureCache.h"

namespace stage {

// Bundles a texture with the place and shape of one picture in it, for sprites to show. The
// shorter factories fill in an upright, untrimmed frame, whose original size equals its
// rectangle's, and pass it on to the full one. init stores the values as given and does not fail,
// so only a file that cannot be loaded yields null here.
SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::shared()->addImage(file);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

}  // namespace stage
