// An off-screen target: what is drawn between begin and end lands in its texture.
#pragma once

#include <cstdint>

#include "Ref.h"
#include "Texture2D.h"

namespace stage {

class Renderer;

class RenderTexture : public Ref {
public:
    RenderTexture() = default;
    ~RenderTexture() override;

    // A width x height target (with a depth buffer on request), cleared to transparent black; null for a
    // size that is not positive or larger than GL allows.
    static RenderTexture* create(int width, int height, bool depth = false);
    bool init(int width, int height, bool depth);

    // Sends the renderer's following quads here (what it queued before goes to the current target
    // first); works inside another node's draw. A second begin before end is ignored.
    void begin(Renderer& renderer);
    // begin(), then clear().
    void beginWithClear(Renderer& renderer, float r, float g, float b, float a);
    // Issues what was drawn here and returns to the framebuffer, viewport and projection of before.
    void end();
    // Fills the texture with the colour (and clears depth); between begin and end or on its own.
    void clear(float r, float g, float b, float a);
    // The texture drawn into, upright for sprites and programs (v = 0 at the top, as for pictures);
    // it outlives the render texture when retained.
    Texture2D* getTexture() const { return texture_.get(); }

private:
    // Makes the framebuffer (again after a context loss); false without a GL context.
    bool ensureFramebuffer();
    void deleteFramebuffer();
    // Saves the current framebuffer, viewport and scissor test, and binds ours.
    void bindTarget();
    // Restores what bindTarget saved.
    void unbindTarget();

    int width_ = 0, height_ = 0;    // size in pixels (points)
    bool depth_ = false;            // with a depth buffer
    RefPtr<Texture2D> texture_;     // colour attachment
    uint32_t framebuffer_ = 0;      // GL framebuffer, 0 when none
    uint32_t depthBuffer_ = 0;      // GL depth renderbuffer, 0 when none
    unsigned generation_ = 0;       // GL context generation the names belong to
    Renderer* renderer_ = nullptr;  // drawing here between begin and end
    bool bound_ = false;            // our framebuffer is bound (by begin or clear)
    int savedFramebuffer_ = 0;      // framebuffer bindTarget replaced
    int savedViewport_[4] = {};     // its viewport: x, y, width, height
    bool savedScissor_ = false;     // whether its scissor test was on
};

}  // namespace stage
