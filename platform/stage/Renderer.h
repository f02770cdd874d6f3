// Batches textured, coloured quads into as few GL draw calls as the state changes allow.
#pragma once

#include <cstdint>
#include <vector>

#include "Geometry.h"
#include "Matrix.h"

namespace stage {

class Texture2D;
class GLView;

// One corner of a quad: world position in points, colour, texture coordinate.
struct Vertex {
    float x = 0, y = 0;  // position in points, origin bottom-left
    Color4B color;       // multiplied with the texel
    float u = 0, v = 0;  // texture coordinate, v = 0 at the top of the image
};

// Four corners of a quad in world space.
struct Quad {
    Vertex bl, br, tl, tr;  // bottom-left, bottom-right, top-left, top-right
};

// GL blend factors (GL_SRC_ALPHA etc. as plain numbers, so headers need no GL include).
struct BlendFunc {
    uint32_t src = 0x0302, dst = 0x0303;  // GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA
    constexpr bool operator==(const BlendFunc&) const = default;
    static const BlendFunc alpha;     // normal blending of non-premultiplied pictures
    static const BlendFunc additive;  // GL_SRC_ALPHA, GL_ONE: glows
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    // Starts a frame over a view of `viewSize` points (sets the projection, clears).
    void beginFrame(GLView* view);
    // Queues one quad; consecutive quads of one texture, blend and matrix share a draw call.
    // A null texture draws the vertex colours alone.
    void drawQuad(const Quad& quad, Texture2D* texture, BlendFunc blend = BlendFunc::alpha);
    // Issues the queued quads now (call before drawing with GL directly).
    void flush();
    // Flushes and ends the frame.
    void endFrame();
    // Draw calls issued in the last finished frame (counted in the null view too).
    int drawCallsLastFrame() const;
    // Counts draw calls a node issued with GL directly.
    void addDrawCalls(int count);

    // The projection of the quads (beginFrame sets one over the view, in points).
    void setProjection(const Mat4& projection);
    const Mat4& getProjection() const;
    // Model-view matrices applied to the quads queued while they are on top (identity at frame start);
    // a node may push one while its children are visited.
    MatrixStack& getModelViewStack();
    // Sends the following quads to another target (a render texture, which binds its framebuffer
    // after this) under its own projection and an identity model-view; what was queued before is
    // issued to the current target first.
    void pushRenderTarget(const Mat4& projection);
    // Issues what was queued for the target and returns to the one before.
    void popRenderTarget();
    // After a context loss, with the new context current: forgets the old context's GL names
    // (textures too; TextureCache::reloadAllTextures uploads them again), rebuilds the default
    // programs now and the buffers on the next frame.
    void reloadAfterContextLoss();

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace stage
