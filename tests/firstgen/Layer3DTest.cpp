// The first globe layer: its light array, blink and start angles, and the touch it shares with the
// live globe.
#include <gtest/gtest.h>

#include "WidgetTestFixture.h"
#include "firstgen/Layer3D.h"

namespace {

class Layer3DTest : public WidgetTest {
protected:
    Layer3D* globe = nullptr;  // in the running scene

    void SetUp() override {
        WidgetTest::SetUp();
        stage::FileUtils::shared()->setSearchPaths({dir, std::string(MELVARIN_ASSET_DIR) + "/"});
        runScene();
        globe = new Layer3D();
        ASSERT_TRUE(globe->init());
        scene->addChild(globe);
        globe->release();
    }
};

TEST_F(Layer3DTest, EveryLightArrayEntryHoldsTheOneLightLocationAndTheBlink) {
    EXPECT_EQ(globe->getPointByGeo(-74, 40), stage::Vec2(843, 739));
    EXPECT_EQ(globe->getYaw(), 90);
    EXPECT_EQ(globe->getPitch(), -20);
    for (auto [dt, alpha] : {std::pair{0.0f, 1.0f}, {1.5f, 0.3f}, {1.5f, 1.0f}}) {
        globe->update(dt);
        EXPECT_NEAR(globe->getBlinkAlpha(), alpha, 1e-6);
        globe->setLightLocationArrayUniform();
        ASSERT_EQ(globe->getLightArrayCount(), Layer3D::kLightCount);
        const float* entries = globe->getLightArray();
        for (int i = 0; i < Layer3D::kLightCount; ++i) {
            EXPECT_FLOAT_EQ(entries[4 * i], 843.0f / 1024);
            EXPECT_FLOAT_EQ(entries[4 * i + 1], 739.0f / 1024);
            EXPECT_EQ(entries[4 * i + 2], 0);
            EXPECT_FLOAT_EQ(entries[4 * i + 3], alpha);
        }
    }
}

TEST_F(Layer3DTest, TurnsAndFlingsLikeTheLiveGlobe) {
    EXPECT_FLOAT_EQ(globe->getRadius(), 176);
    drag({100, 400}, {{155, 400}, {155, 60}});  // 10 degrees west, then far down
    EXPECT_FLOAT_EQ(globe->getYaw(), 80);
    EXPECT_FLOAT_EQ(globe->getPitch(), -45);
    EXPECT_FALSE(globe->isSpinning());  // the last move had no sideways speed
    drag({100, 400}, {{155, 400}});
    EXPECT_FLOAT_EQ(globe->getYawVelocity(), -1000);
    EXPECT_TRUE(globe->isSpinning());
}

}  // namespace
