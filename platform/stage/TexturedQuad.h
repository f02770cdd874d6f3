// Building a world-space quad that shows a rectangle of a texture over a rectangle of a node.
#pragma once

#include "Geometry.h"
#include "Renderer.h"

namespace stage {

class Texture2D;

// The quad over `local` (node space, y up) mapped through `transform`, showing `pixels` of the
// texture (pixels from its top-left), every corner in `color`.
Quad makeTexturedQuad(const AffineTransform& transform, const Rect& local, const Rect& pixels,
                      const Texture2D& texture, Color4B color);

}  // namespace stage
