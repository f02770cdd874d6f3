// A desktop window with a GLES2 context through SDL2; the host drives its event loop.
#pragma once

#include <string>

#include "GLView.h"

struct SDL_Window;

namespace stage {

class SdlGLView : public GLView {
public:
    // Opens a window of the size (with a depth buffer on request); use isValid() to learn whether it opened.
    SdlGLView(const std::string& title, int width, int height, bool depth = false);
    ~SdlGLView() override;
    bool isValid() const { return context_ != nullptr; }
    SDL_Window* window() const { return window_; }

    Size getFrameSize() const override;
    void setFrameSize(float width, float height) override;
    bool hasGL() const override { return isValid(); }
    // Makes the context current and draws into the window again.
    void makeCurrent() override;
    void swapBuffers() override;
    // Reads the back buffer: call it after drawing a frame and before swapBuffers.
    bool saveScreenshot(const std::string& pngPath) override;
    // Closes the context and the window.
    void end() override;
    // A new context on the window in place of the old one.
    bool replaceContext() override;

private:
    SDL_Window* window_ = nullptr;  // owned
    void* context_ = nullptr;       // SDL_GLContext; null when the window could not be made
};

}  // namespace stage
