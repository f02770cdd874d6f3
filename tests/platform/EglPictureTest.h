// A picture test drawing on a headless GL view: skipped where no EGL display can be made.
#pragma once

#include <memory>

#include "InkProbe.h"
#include "TestPictures.h"
#include "stage/EglGLView.h"
#include "stage/Node.h"
#include "stage/Renderer.h"

class EglPictureTest : public PictureTest {
protected:
    EglPictureTest(int width, int height, bool depth = false)
        : width_(width), height_(height), depth_(depth) {}
    void SetUp() override {
        PictureTest::SetUp();
        view = std::make_unique<stage::EglGLView>(width_, height_, depth_);
        if (!view->isValid()) GTEST_SKIP() << "no EGL display here";
    }
    void TearDown() override {
        stage::AutoreleasePool::shared().drain();  // GL objects of the test go while their context lives
        view.reset();
        PictureTest::TearDown();
    }
    // One frame of the node alone on black, read back.
    FramePixels frame(stage::Node* node) {
        renderer.beginFrame(view.get());
        node->visit(renderer, stage::AffineTransform::identity());
        renderer.endFrame();
        return FramePixels(*view);
    }

    std::unique_ptr<stage::EglGLView> view;  // the off-screen target
    stage::Renderer renderer;                // its GL objects go with the view's context

private:
    int width_, height_;  // view size
    bool depth_;          // with a depth buffer
};
