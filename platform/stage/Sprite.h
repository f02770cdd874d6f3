// A textured quad node: a whole picture, a rectangle of it, or a sheet frame; flip, tint and blending.
#pragma once

#include <string>

#include "Node.h"
#include "Renderer.h"
#include "SpriteFrame.h"
#include "Texture2D.h"

namespace stage {

class Sprite : public Node {
public:
    Sprite();

    // An empty sprite (no texture, size 0).
    static Sprite* create();
    // A sprite of a whole picture file; null when the file is missing or undecodable.
    static Sprite* create(const std::string& file);
    // A sprite of a rectangle of a picture (pixels from its top-left); null when the file is missing.
    static Sprite* create(const std::string& file, const Rect& rect);
    // A sprite of a whole texture (a null texture gives an empty sprite).
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    // A sprite showing a frame; null for a null frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A sprite showing the named frame of the frame cache; null when there is no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // Swaps the texture; the texture rectangle stays (set it after a swap to another size).
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // Shows a rectangle of the texture (pixels from its top-left); the content size becomes its size.
    void setTextureRect(const Rect& rect);
    // The same for a sheet frame: rotated rectangles lie 90 degrees clockwise; untrimmedSize is the content
    // size.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Shows a frame: its texture, rectangle, rotation, trim offset and original size.
    void setDisplayFrame(SpriteFrame* frame);
    // True when the sprite shows exactly this frame's texture and rectangle.
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // A new frame of what the sprite shows now (autoreleased).
    SpriteFrame* displayFrame() const;

    // Mirrors the picture horizontally / vertically (the node's transform is untouched).
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    // The four corners in world space, with texture coordinates and the node's colour and opacity.
    Quad makeQuad(const AffineTransform& transform) const;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    RefPtr<Texture2D> texture_;  // null: a plain colour quad
    Rect rect_;                  // shown texture rectangle, upright size, pixels from the top-left
    bool rectRotated_ = false;   // rect_ lies 90 degrees clockwise in the texture
    Vec2 frameOffset_;           // trimmed picture's centre minus the content's centre (unflipped, y up)
    bool flipX_ = false, flipY_ = false;  // mirror the texture coordinates
    BlendFunc blend_;                     // how the quad mixes with what is below
};

}  // namespace stage
