// Test fixture for the effects and meters: the built asset kit, a running scene and fixed frames.
#pragma once

#include <cmath>
#include <filesystem>
#include <string>

#include "core/FreshAppTest.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/SpriteFrameCache.h"
#include "stage/TextureCache.h"

class EffectTest : public FreshAppTest {
protected:
    static constexpr float kFrame = 0.01f;  // counts 10 whole milliseconds
    stage::Scene* scene = nullptr;          // the running scene (held by the director)

    void SetUp() override {
        FreshAppTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(std::string(MELVARIN_ASSET_DIR) + "/great128.png"))
            << "the asset kit is not built in " << MELVARIN_ASSET_DIR;
        stage::FileUtils::shared()->setSearchPaths({dir, MELVARIN_ASSET_DIR});
        stage::TextureCache::shared()->removeAllTextures();
        stage::SpriteFrameCache::shared()->removeSpriteFrames();
    }

    void TearDown() override {
        stage::SpriteFrameCache::shared()->removeSpriteFrames();
        stage::TextureCache::shared()->removeAllTextures();
        FreshAppTest::TearDown();
    }

    // Sets the window size (before anything reads the screen metrics) and runs an empty scene.
    void runScene(float width = 480, float height = 800) {
        view.setFrameSize(width, height);
        scene = stage::Scene::create();
        stage::Director::shared()->runWithScene(scene);
        frames(1, 0);
    }

    // Steps count frames of dt seconds.
    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) stage::Director::shared()->stepFrame(dt);
    }

    // Whether the sprite shows the picture file.
    static bool shows(const stage::Sprite* sprite, const std::string& picture) {
        return sprite && sprite->getTexture() == stage::TextureCache::shared()->addImage(picture);
    }

    // Width of a sprite on screen, in points.
    static float shownWidth(const stage::Sprite* sprite) {
        return sprite->getContentSize().width * sprite->getScaleX();
    }

    // Distance of a point from a centre.
    static float distance(const stage::Vec2& a, const stage::Vec2& b) {
        return std::hypot(a.x - b.x, a.y - b.y);
    }
};
