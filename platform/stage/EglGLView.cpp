// Headless GLES2 through EGL on Mesa's surfaceless platform, drawing into a framebuffer object.
#include "EglGLView.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include "GLState.h"
#include "Image.h"

namespace stage {

namespace {

// The surfaceless display, or EGL_NO_DISPLAY when EGL cannot run here.
EGLDisplay surfacelessDisplay() {
    // The function belongs to an EGL extension, so it is looked up at run time and may be absent.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // Initialising a display that is already initialised is allowed and changes nothing, so a
    // second view can come through here too.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return EGL_NO_DISPLAY;
    return display;
}

// A GLES2 context on the display with no surface, or EGL_NO_CONTEXT.
EGLContext makeContext(EGLDisplay display) {
    // The bound API decides what kind of context eglCreateContext makes, so this has to come
    // first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return EGL_NO_CONTEXT;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Surfaceless Mesa may offer no configs at all; a config-less context then draws into our FBO.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0)
        config = EGL_NO_CONFIG_KHR;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    return eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
}

}  // namespace

EglGLView::EglGLView(int width, int height, bool depth) : width_(width), height_(height), depth_(depth) {
    EGLDisplay display = surfacelessDisplay();
    // Each early return leaves context_ null. isValid() is then false and the GL methods do
    // nothing, while getFrameSize() still reports the requested size.
    if (display == EGL_NO_DISPLAY || width <= 0 || height <= 0) return;
    EGLContext context = makeContext(display);
    if (context == EGL_NO_CONTEXT) return;
    // There is no window or pbuffer to bind, so both surfaces are EGL_NO_SURFACE and drawing needs
    // the framebuffer object made below.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        return;
    }
    display_ = display;
    context_ = context;
    // Called once the context is current and before makeFramebuffer, which already binds its
    // texture through GLState.
    GLState::contextCreated();
    makeFramebuffer();
}

EglGLView::~EglGLView() {
    end();
}

void EglGLView::end() {
    // A null context_ makes a second call harmless, as when the destructor runs after an explicit
    // end().
    if (!context_) return;
    // GL deletions act on the current context, so ours must be current before the framebuffer
    // goes.
    makeCurrent();
    deleteFramebuffer();
    GLState::contextDestroyed();
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    // The display stays initialised: later views in this process share it.
    context_ = nullptr;
}

bool EglGLView::replaceContext() {
    if (!context_) return false;
    // The replacement is made before the old context is touched, so when creation fails the view
    // keeps working with what it has.
    EGLContext fresh = makeContext(display_);
    if (fresh == EGL_NO_CONTEXT) return false;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, fresh);
    // The old names die with their context.
    eglDestroyContext(display_, context_);
    context_ = fresh;
    // The names are zeroed rather than deleted: in the new context the same numbers would not
    // refer to the old objects.
    framebuffer_ = colorBuffer_ = depthBuffer_ = 0;
    GLState::contextReplaced();
    makeFramebuffer();
    return true;
}

void EglGLView::setFrameSize(float width, float height) {
    // Sizes are truncated to whole pixels before the test, so 0.9 counts as 0 and is refused,
    // leaving the old size in place.
    if (int(width) <= 0 || int(height) <= 0) return;
    width_ = int(width);
    height_ = int(height);
    // Without a context the new size is still recorded for getFrameSize().
    if (!context_) return;
    makeCurrent();
    deleteFramebuffer();
    makeFramebuffer();
}

void EglGLView::makeCurrent() {
    if (!context_) return;
    // The context switch is skipped when ours is already current, but the framebuffer is bound on
    // every call.
    if (eglGetCurrentContext() != context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    // Render textures bind their own framebuffers; frames always go to ours.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void EglGLView::swapBuffers() {
    // glFinish blocks until the GPU has carried out the commands issued so far.
    if (context_) glFinish();
}

bool EglGLView::saveScreenshot(const std::string& pngPath) {
    if (!context_) return false;
    std::vector<uint8_t> pixels = readPixels();
    return Image::savePng(pngPath, width_, height_, pixels.data());
}

std::vector<uint8_t> EglGLView::readPixels() const {
    if (!context_) return {};
    // glReadPixels reads from the bound framebuffer, so ours is bound first, and it stays bound
    // afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return GLState::readPixels(width_, height_);
}

uint32_t EglGLView::pixelAt(int x, int y) const {
    // Points outside the frame give 0, the same value as a fully transparent black pixel.
    if (!context_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    uint8_t p[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    // Red ends up in the highest byte and alpha in the lowest: opaque red reads as 0xFF0000FF.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Expects a current context and no live framebuffer of its own, since the stored names are
// overwritten. Callers delete or zero the old names first. The new framebuffer is left bound.
void EglGLView::makeFramebuffer() {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // A texture target: RGBA8 renderbuffers are an extension in GLES2, RGBA textures are not.
    glGenTextures(1, &colorBuffer_);
    GLState::bindTexture2D(colorBuffer_);
    // The null pointer allocates storage with undefined contents; the clear at the end gives the
    // pixels a known value.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has a single level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorBuffer_, 0);
    if (depth_) {
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    // The viewport does not follow the framebuffer's size by itself, so it is set again whenever
    // the target is remade.
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void EglGLView::deleteFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer_);
    GLState::deleteTexture(colorBuffer_);
    // The depth buffer exists only when the view was made with depth, so its name may be 0 here.
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    framebuffer_ = colorBuffer_ = depthBuffer_ = 0;
}

}  // namespace stage
