// Render textures: a framebuffer object around a texture, bound between begin and end.
#include "RenderTexture.h"

#include <GLES2/gl2.h>

#include <cstdio>

#include "GLState.h"
#include "Matrix.h"
#include "Renderer.h"

namespace stage {

RenderTexture::~RenderTexture() {
    end();
    deleteFramebuffer();
}

RenderTexture* RenderTexture::create(int width, int height, bool depth) {
    return createAutoreleased<RenderTexture>(width, height, depth);
}

bool RenderTexture::init(int width, int height, bool depth) {
    if (width <= 0 || height <= 0) return false;
    if (GLState::hasContext()) {
        GLint max = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
        if (width > max || height > max) {
            std::fprintf(stderr, "stage: render texture %dx%d is larger than GL allows (%d)\n", width, height,
                         max);
            return false;
        }
    }
    width_ = width;
    height_ = height;
    depth_ = depth;
    auto* texture = new Texture2D();
    texture_ = texture;
    texture->release();
    texture_->initWithData(nullptr, width, height);
    if (GLState::hasContext()) clear(0, 0, 0, 0);  // GL leaves a new texture's pixels undefined
    return true;
}

void RenderTexture::begin(Renderer& renderer) {
    if (renderer_) return;
    // Drawn upside down, so the texture's first row is the picture's top, as for pictures from files.
    renderer.pushRenderTarget(Mat4::orthographic(0, float(width_), float(height_), 0, -1024, 1024));
    renderer_ = &renderer;
    if (GLState::hasContext()) bindTarget();
}

void RenderTexture::beginWithClear(Renderer& renderer, float r, float g, float b, float a) {
    begin(renderer);
    clear(r, g, b, a);
}

void RenderTexture::end() {
    if (!renderer_) return;
    renderer_->popRenderTarget();  // issues the quads meant for this target while it is still bound
    renderer_ = nullptr;
    unbindTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (!GLState::hasContext()) return;
    bool inside = bound_;
    // Quads queued before the clear belong under it.
    if (renderer_) renderer_->flush();
    if (!inside) bindTarget();
    if (!bound_) return;
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | (depth_ ? GL_DEPTH_BUFFER_BIT : 0));
    if (!inside) unbindTarget();
}

bool RenderTexture::ensureFramebuffer() {
    if (!GLState::hasContext()) return false;
    if (framebuffer_ != 0 && generation_ == GLState::generation()) return true;
    // The old names died with their context; the texture gets a new one of the same size.
    framebuffer_ = depthBuffer_ = 0;
    generation_ = GLState::generation();
    if (texture_->getName() == 0) texture_->initWithData(nullptr, width_, height_);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->getName(), 0);
    if (depth_) {
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        std::fprintf(stderr, "stage: render texture %dx%d framebuffer is incomplete\n", width_, height_);
    return true;
}

void RenderTexture::deleteFramebuffer() {
    if (framebuffer_ == 0 || generation_ != GLState::generation() || !GLState::hasContext()) return;
    glDeleteFramebuffers(1, &framebuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    framebuffer_ = depthBuffer_ = 0;
}

void RenderTexture::bindTarget() {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFramebuffer_);
    glGetIntegerv(GL_VIEWPORT, savedViewport_);
    savedScissor_ = glIsEnabled(GL_SCISSOR_TEST);
    if (!ensureFramebuffer()) return;
    // A clip set by an enclosing scroll view is in the screen's coordinates, not ours.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    bound_ = true;
}

void RenderTexture::unbindTarget() {
    if (!bound_) return;
    bound_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(savedFramebuffer_));
    glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
    if (savedScissor_) glEnable(GL_SCISSOR_TEST);
}

}  // namespace stage
