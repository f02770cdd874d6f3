// An SDL2 window with a GLES2 context (depth buffer on request).
#include "SdlGLView.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdio>

#include "GLState.h"
#include "Image.h"

namespace stage {

// Opens a window with a GLES2 context and keeps GLState told of each context's creation,
// replacement and end. A failed step leaves context_ null, and the methods that need a context
// test it and do nothing. The destructor and a failed construction both tear down through end().
SdlGLView::SdlGLView(const std::string& title, int width, int height, bool depth) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "stage: no SDL video: %s\n", SDL_GetError());
        return;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::fprintf(stderr, "stage: no GLES2 window: %s\n", SDL_GetError());
        end();
        return;
    }
    SDL_GL_MakeCurrent(window_, context_);
    GLState::contextCreated();
}

SdlGLView::~SdlGLView() {
    end();
}

// Nulls each handle as it is released, so a second call, such as the destructor's, does nothing.
void SdlGLView::end() {
    if (context_) {
        // Runs while the context still exists; the context goes before its window.
        GLState::contextDestroyed();
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Size SdlGLView::getFrameSize() const {
    int width = 0, height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
    return Size(float(width), float(height));
}

// Creates the new context before deleting the old one, so a failed creation returns false with
// context_ unchanged.
bool SdlGLView::replaceContext() {
    if (!context_) return false;
    SDL_GLContext fresh = SDL_GL_CreateContext(window_);
    if (!fresh) return false;
    SDL_GL_MakeCurrent(window_, fresh);
    // The old names die with their context.
    SDL_GL_DeleteContext(context_);
    context_ = fresh;
    GLState::contextReplaced();
    return true;
}

void SdlGLView::setFrameSize(float width, float height) {
    // Sizes are truncated first: 0.9 becomes 0 and is ignored.
    if (window_ && int(width) > 0 && int(height) > 0) SDL_SetWindowSize(window_, int(width), int(height));
}

void SdlGLView::makeCurrent() {
    if (!context_) return;
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
    // Bound even when the context was already current, since an offscreen framebuffer may still be
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SdlGLView::swapBuffers() {
    if (context_) SDL_GL_SwapWindow(window_);
}

bool SdlGLView::saveScreenshot(const std::string& pngPath) {
    if (!context_) return false;
    makeCurrent();
    Size size = getFrameSize();
    std::vector<uint8_t> pixels = GLState::readPixels(int(size.width), int(size.height));
    return Image::savePng(pngPath, int(size.width), int(size.height), pixels.data());
}

}  // namespace stage
