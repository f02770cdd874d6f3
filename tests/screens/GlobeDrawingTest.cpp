// The globes on a real GL view: the lit earth drawn with its depth test and one counted draw, its
// program rebuilt after a context loss, and each globe layer with a program of its own.
#include <gtest/gtest.h>

#include <memory>

#include "ScreenTestSupport.h"
#include "firstgen/Layer3D.h"
#include "screens/Earth3DLayer.h"
#include "stage/EglGLView.h"
#include "stage/GLProgramCache.h"
#include "stage/NotificationCenter.h"
#include "stage/Renderer.h"
#include "stage/TextureCache.h"

namespace {

class GlobeDrawingTest : public ScreenTest {
protected:
    std::unique_ptr<stage::EglGLView> gl;  // the director's view in these tests

    void SetUp() override {
        ScreenTest::SetUp();
        gl = std::make_unique<stage::EglGLView>(480, 800, true);
        if (!gl->isValid()) GTEST_SKIP() << "no EGL display here";
        stage::Director::shared()->setOpenGLView(gl.get());
        scene = stage::Scene::create();
        stage::Director::shared()->runWithScene(scene);
    }

    void TearDown() override {
        // GL objects go while their context lives.
        stage::Director::shared()->reset();
        stage::TextureCache::shared()->removeAllTextures();
        stage::GLProgramCache::shared()->removeAllPrograms();
        stage::AutoreleasePool::shared().drain();
        gl.reset();
        ScreenTest::TearDown();
    }

    // What the platform does when its surface comes back with a new context.
    void loseContext() {
        ASSERT_TRUE(gl->replaceContext());
        stage::Director::shared()->getRenderer()->reloadAfterContextLoss();
        stage::TextureCache::shared()->reloadAllTextures();
        stage::NotificationCenter::shared()->postNotification("event_come_to_foreground");
    }

    // The colour channels of a pixel (GL points from the bottom-left).
    std::array<int, 3> rgb(int x, int y) const {
        uint32_t p = gl->pixelAt(x, y);
        return {int(p >> 24), int(p >> 16 & 255), int(p >> 8 & 255)};
    }
    static bool dark(const std::array<int, 3>& c) { return c[0] + c[1] + c[2] < 30; }
};

TEST_F(GlobeDrawingTest, EarthIsDrawnInOneCallAndComesBackAfterTheContextIsLost) {
    Earth3DLayer* globe = Earth3DLayer::create();
    ASSERT_NE(globe, nullptr);
    scene->addChild(globe);
    frames(2, 0);
    EXPECT_EQ(stage::Director::shared()->getRenderer()->drawCallsLastFrame(), 1);
    std::array<int, 3> centre = rgb(240, 400);
    EXPECT_FALSE(dark(centre));
    EXPECT_TRUE(dark(rgb(240 + 190, 400)));  // beyond the radius of 176
    EXPECT_FALSE(dark(rgb(240 + 170, 400)));

    loseContext();
    EXPECT_NE(globe->getGlobeProgram()->getProgram(), 0u);
    EXPECT_TRUE(globe->isRebuildPending());
    frames(1, 0);
    EXPECT_FALSE(globe->isRebuildPending());
    EXPECT_EQ(rgb(240, 400), centre);
}

TEST_F(GlobeDrawingTest, EachGlobeLayerKeepsItsOwnProgramAcrossAContextLoss) {
    Earth3DLayer* earth = Earth3DLayer::create();
    auto* first = new Layer3D();
    ASSERT_TRUE(first->init());
    scene->addChild(earth);
    scene->addChild(first);
    first->release();
    stage::GLProgramCache* cache = stage::GLProgramCache::shared();
    ASSERT_NE(earth->getGlobeProgram(), first->getGlobeProgram());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        frames(1, 0);
        EXPECT_EQ(cache->programForKey(Earth3DLayer::kProgramKey), earth->getGlobeProgram());
        EXPECT_EQ(cache->programForKey(Layer3D::kProgramKey), first->getGlobeProgram());
        EXPECT_GE(first->getGlobeProgram()->getUniformLocation("u_lightArray"), 0);
        EXPECT_EQ(earth->getGlobeProgram()->getUniformLocation("u_lightArray"), -1);
        EXPECT_GE(earth->getGlobeProgram()->getUniformLocation("u_lightTexture"), 0);
        loseContext();
    }
}

}  // namespace
