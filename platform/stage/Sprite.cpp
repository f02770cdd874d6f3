// Sprites: texture rectangles, sheet frames (trimmed, rotated), flipping and the quad they draw.
#include "Sprite.h"

#include <utility>

#include "SpriteFrameCache.h"
#include "TextureCache.h"

namespace stage {

namespace {

// Runs one of the sprite's init functions on a new sprite: autoreleased on success, else null.
template <class Init>
Sprite* makeSprite(Init init) {
    auto* sprite = new Sprite();
    if (!init(sprite)) {
        // A failed sprite is deleted directly, as it has not been handed to the autorelease pool
        // yet.
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// The whole of a texture, in pixels.
Rect wholeRect(Texture2D* texture) {
    // The empty rectangle for a null texture is what makes createWithTexture(nullptr) an empty
    // sprite of size 0.
    return texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
}

}  // namespace

Sprite::Sprite() {
    anchor_ = Vec2(0.5f, 0.5f);
}

Sprite* Sprite::create() {
    return makeSprite([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

bool Sprite::init() {
    // The zero-size rectangle also marks the sprite as empty, so a later setTexture takes over the
    // whole picture.
    return initWithTexture(nullptr, Rect());
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::shared()->addImage(file);
    // The texture is checked here because initWithTexture accepts null and would report success
    // with an empty sprite.
    return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::shared()->addImage(file);
    return texture && initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    return initWithTexture(texture, wholeRect(texture));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    texture_ = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // Null has to fail here: setDisplayFrame ignores it silently, and the caller would get a blank
    // sprite. An unknown frame name ends up here too.
    if (!frame) return false;
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::shared()->getSpriteFrameByName(name));
}

void Sprite::setTexture(Texture2D* texture) {
    // Read before anything changes. A sprite that already has a rectangle keeps it, even when the
    // new texture has other dimensions.
    bool hadNoRect = rect_.size == Size();
    texture_ = texture;
    // A sprite made empty takes the whole of its first texture.
    if (hadNoRect && texture) setTextureRect(wholeRect(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    // Clears the offset a trimmed frame may have left, which would shift the plain rectangle. The
    // three-argument overload leaves the offset alone.
    frameOffset_ = Vec2();
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->getTexture();
    // Set separately, since the setTextureRect overload called next does not touch the offset.
    frameOffset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

SpriteFrame* Sprite::displayFrame() const {
    // The content size serves as the original size, so passing the result to setDisplayFrame
    // brings back the same picture and trim. Flips, colour and blending are not part of a frame.
    return SpriteFrame::createWithTexture(texture_.get(), rect_, rectRotated_, frameOffset_, contentSize_);
}

Quad Sprite::makeQuad(const AffineTransform& transform) const {
    // The trimmed picture sits centred in the content size, moved by the frame's offset.
    Vec2 offset(flipX_ ? -frameOffset_.x : frameOffset_.x, flipY_ ? -frameOffset_.y : frameOffset_.y);
    // Content 100x80, rectangle 60x40 and offset (5, -10) give x1 = 20 + 5 = 25, y1 = 20 - 10 =
    // 10, x2 = 85, y2 = 50. With flipX the offset is -5 and x runs from 15 to 75, the mirror image
    // about the content's middle at 50.
    float x1 = (contentSize_.width - rect_.size.width) / 2 + offset.x;
    float y1 = (contentSize_.height - rect_.size.height) / 2 + offset.y;
    float x2 = x1 + rect_.size.width, y2 = y1 + rect_.size.height;

    Color4B color{color_.r, color_.g, color_.b, opacity_};
    auto corner = [&](float x, float y) {
        Vec2 p = transform.apply(Vec2(x, y));
        return Vertex{p.x, p.y, color};
    };
    Quad q{corner(x1, y1), corner(x2, y1), corner(x1, y2), corner(x2, y2)};
    // A plain colour quad needs no texture coordinates, and there is no texture size to divide by.
    if (!texture_) return q;

    float w = float(texture_->getPixelsWide()), h = float(texture_->getPixelsHigh());
    // A rotated frame is stored turned clockwise: its width runs down the texture.
    float across = rectRotated_ ? rect_.size.height : rect_.size.width;
    float down = rectRotated_ ? rect_.size.width : rect_.size.height;
    // Pixels become fractions of the texture, with v growing downwards from the image's top. A
    // rotated 30x50 frame at (100, 20) in a 200x100 texture covers 50 across and 30 down: left
    // 0.5, right 0.75, top 0.2, bottom 0.5.
    float left = rect_.origin.x / w, right = (rect_.origin.x + across) / w;
    float top = rect_.origin.y / h, bottom = (rect_.origin.y + down) / h;
    if (!rectRotated_) {
        if (flipX_) std::swap(left, right);
        if (flipY_) std::swap(top, bottom);
        q.bl.u = left, q.bl.v = bottom, q.br.u = right, q.br.v = bottom;
        q.tl.u = left, q.tl.v = top, q.tr.u = right, q.tr.v = top;
    } else {
        // In a rotated frame the picture's horizontal axis runs along v, so flipX swaps top and
        // bottom, and flipY swaps left and right.
        if (flipX_) std::swap(top, bottom);
        if (flipY_) std::swap(left, right);
        // Turned clockwise, the picture's left edge lies along the top of the stored rectangle and
        // its bottom edge along the left. Its bottom-left corner is therefore read from the stored
        // top-left.
        q.bl.u = left, q.bl.v = top, q.br.u = left, q.br.v = bottom;
        q.tl.u = right, q.tl.v = top, q.tr.u = right, q.tr.v = bottom;
    }
    return q;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    // Only an empty rectangle is skipped; a sized sprite without a texture is still drawn, in its
    // plain colour.
    if (rect_.size.width <= 0 || rect_.size.height <= 0) return;
    renderer.drawQuad(makeQuad(transform), texture_.get(), blend_);
}

}  // namespace stage
