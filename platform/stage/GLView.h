// Where the director draws: a window, an off-screen surface, or nothing.
#pragma once

#include <string>

#include "Geometry.h"

namespace stage {

class GLView {
public:
    virtual ~GLView() = default;
    // Size of the drawable in pixels (the engine's points: one point is one pixel).
    virtual Size getFrameSize() const = 0;
    virtual void setFrameSize(float width, float height) = 0;
    // False for the null view: nothing is drawn, textures only read their image headers.
    virtual bool hasGL() const = 0;
    virtual void makeCurrent() {}
    // Presents the frame just drawn.
    virtual void swapBuffers() {}
    // Writes the last drawn frame as a PNG; false when the view cannot read pixels.
    virtual bool saveScreenshot(const std::string& pngPath) {
        (void)pngPath;
        return false;
    }
    virtual void end() {}
    // Swaps the context for a new one, as a platform that lost it does: the old context's GL names
    // die with it (GLState starts a new generation); false when the view has no GL or no new context.
    virtual bool replaceContext() { return false; }
};

}  // namespace stage
