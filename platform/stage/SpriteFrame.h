// A rectangle of a texture drawn by a sprite: one picture of a sheet, possibly trimmed and rotated.
#pragma once

#include <string>

#include "Geometry.h"
#include "Ref.h"
#include "Texture2D.h"

namespace stage {

class SpriteFrame : public Ref {
public:
    SpriteFrame() = default;

    // A frame of a picture file; rect in pixels from the image's top-left. Null when the file is missing.
    static SpriteFrame* create(const std::string& file, const Rect& rect);
    // A frame of a texture; rect in pixels from the image's top-left.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    // A sheet frame: rotated frames lie 90 degrees clockwise in the texture (rect keeps the upright size);
    // offset moves the trimmed picture from the centre of its original (untrimmed) size.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

private:
    RefPtr<Texture2D> texture_;  // the sheet or picture
    Rect rect_;                  // upright size; origin from the texture's top-left
    bool rotated_ = false;       // stored turned 90 degrees clockwise in the texture
    Vec2 offset_;                // trimmed picture's centre minus the original's centre (y up)
    Size originalSize_;          // size before trimming
};

}  // namespace stage
