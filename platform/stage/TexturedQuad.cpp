// Textured quads for nodes that draw several pieces of a texture (nine-patches, bitmap text).
#include "TexturedQuad.h"

#include "Texture2D.h"

namespace stage {

Quad makeTexturedQuad(const AffineTransform& transform, const Rect& local, const Rect& pixels,
                      const Texture2D& texture, Color4B color) {
    float w = float(texture.getPixelsWide()), h = float(texture.getPixelsHigh());
    float left = pixels.minX() / w, right = pixels.maxX() / w;
    float top = pixels.minY() / h, bottom = pixels.maxY() / h;  // v = 0 is the picture's top
    auto corner = [&](float x, float y, float u, float v) {
        Vec2 p = transform.apply(Vec2(x, y));
        return Vertex{p.x, p.y, color, u, v};
    };
    return Quad{
        corner(local.minX(), local.minY(), left, bottom), corner(local.maxX(), local.minY(), right, bottom),
        corner(local.minX(), local.maxY(), left, top), corner(local.maxX(), local.maxY(), right, top)};
}

}  // namespace stage
