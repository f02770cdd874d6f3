// A headless GLES2 view: a surfaceless EGL context drawing into an off-screen framebuffer.
#pragma once

#include <cstdint>
#include <vector>

#include "GLView.h"

namespace stage {

class EglGLView : public GLView {
public:
    // Makes the context and a framebuffer of the size (with a depth buffer on request);
    // use isValid() to learn whether EGL was available.
    EglGLView(int width, int height, bool depth = false);
    ~EglGLView() override;
    // True when the context and the framebuffer were made.
    bool isValid() const { return context_ != nullptr; }

    Size getFrameSize() const override { return Size(float(width_), float(height_)); }
    // Recreates the framebuffer at the new size.
    void setFrameSize(float width, float height) override;
    bool hasGL() const override { return isValid(); }
    // Makes the context current and binds the off-screen framebuffer.
    void makeCurrent() override;
    // Waits for drawing to finish (nothing is shown).
    void swapBuffers() override;
    bool saveScreenshot(const std::string& pngPath) override;
    // The framebuffer's pixels, RGBA rows top first.
    std::vector<uint8_t> readPixels() const;
    // One pixel as RGBA, (x, y) in GL points from the bottom-left.
    uint32_t pixelAt(int x, int y) const;
    void end() override;
    // A new context and framebuffer in place of the old ones.
    bool replaceContext() override;

private:
    void makeFramebuffer();
    void deleteFramebuffer();

    int width_, height_;        // framebuffer size in pixels
    bool depth_;                // with a depth buffer
    void* display_ = nullptr;   // EGLDisplay
    void* context_ = nullptr;   // EGLContext; null when EGL failed
    uint32_t framebuffer_ = 0;  // GL names of the off-screen target
    uint32_t colorBuffer_ = 0;
    uint32_t depthBuffer_ = 0;
};

}  // namespace stage
