// Nine-patch drawing: three columns by three rows of quads from one texture.
#include "Scale9Sprite.h"

#include <algorithm>

#include "TextureCache.h"
#include "TexturedQuad.h"

namespace stage {

namespace {

// One axis of the patch: the three parts' ranges in the picture and on the node.
struct Cuts {
    float source[3][2];  // part ranges in the picture (pixels)
    float target[4];     // part edges on the node (points)
};

// Splits an axis of `picture` pixels, centre part [from, from + length), over `size` points.
Cuts cutAxis(float picture, float from, float length, float size) {
    float first = from, last = picture - from - length;
    // Corners larger than the node shrink in proportion and the centre vanishes.
    float shrink = first + last > size ? size / (first + last) : 1;
    Cuts cuts{{{0, from}, {from, from + length}, {from + length, picture}},
              {0, first * shrink, size - last * shrink, size}};
    // A scaled part filters linearly: it would blend in the next part's edge pixels, so it stops
    // half a pixel short of its inner edges (a one-pixel centre shows that pixel's middle).
    for (int part = 0; part < 3; ++part) {
        float* range = cuts.source[part];
        float length = range[1] - range[0];
        if (length == cuts.target[part + 1] - cuts.target[part]) continue;
        float inset = std::min(0.5f, length / 2);
        if (part > 0) range[0] += inset;
        if (part < 2) range[1] -= inset;
    }
    return cuts;
}

}  // namespace

Scale9Sprite::Scale9Sprite() {
    anchor_ = Vec2(0.5f, 0.5f);
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return create(file, Rect());
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    if (!sprite->initWithFile(file, capInsets)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& capInsets) {
    texture_ = TextureCache::shared()->addImage(file);
    if (!texture_) return false;
    setCapInsets(capInsets);
    setContentSize(texture_->getContentSize());
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    Size picture = texture_ ? texture_->getContentSize() : Size();
    if (capInsets.size.width <= 0 || capInsets.size.height <= 0) {
        capInsets_ = Rect(picture.width / 3, picture.height / 3, picture.width / 3, picture.height / 3);
        return;
    }
    float x = std::clamp(capInsets.origin.x, 0.0f, picture.width);
    float y = std::clamp(capInsets.origin.y, 0.0f, picture.height);
    capInsets_ = Rect(x, y, std::min(capInsets.size.width, picture.width - x),
                      std::min(capInsets.size.height, picture.height - y));
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!texture_) return;
    Size picture = texture_->getContentSize();
    Cuts columns = cutAxis(picture.width, capInsets_.minX(), capInsets_.size.width, contentSize_.width);
    Cuts rows = cutAxis(picture.height, capInsets_.minY(), capInsets_.size.height, contentSize_.height);
    Color4B color{color_.r, color_.g, color_.b, opacity_};
    for (int row = 0; row < 3; ++row) {
        // Picture rows run top down, node rows bottom up.
        float top = contentSize_.height - rows.target[row],
              bottom = contentSize_.height - rows.target[row + 1];
        for (int col = 0; col < 3; ++col) {
            Rect local(columns.target[col], bottom, columns.target[col + 1] - columns.target[col],
                       top - bottom);
            const float* across = columns.source[col];
            const float* down = rows.source[row];
            Rect pixels(across[0], down[0], across[1] - across[0], down[1] - down[0]);
            if (local.size.width <= 0 || local.size.height <= 0) continue;
            renderer.drawQuad(makeTexturedQuad(transform, local, pixels, *texture_, color), texture_.get());
        }
    }
}

}  // namespace stage
