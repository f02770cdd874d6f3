// A view with no GL at all, for logic tests: textures keep only their sizes, nothing is drawn.
#pragma once

#include "GLView.h"

namespace stage {

class NullGLView : public GLView {
public:
    explicit NullGLView(float width = 480, float height = 800) : size_(width, height) {}
    Size getFrameSize() const override { return size_; }
    void setFrameSize(float width, float height) override { size_ = Size(width, height); }
    bool hasGL() const override { return false; }

private:
    Size size_;  // frame size in points
};

}  // namespace stage
