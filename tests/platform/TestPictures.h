// Small generated pictures for the render tests, and a fixture that gives each test a clean cache.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "stage/FileUtils.h"
#include "stage/Geometry.h"
#include "stage/Image.h"
#include "stage/SpriteFrameCache.h"
#include "stage/TextureCache.h"

// Writes a PNG whose pixel (x, y), y from the top, is pixel(x, y); answers the path.
inline std::string writePng(const std::string& path, int width, int height,
                            const std::function<stage::Color4B(int x, int y)>& pixel) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            stage::Color4B c = pixel(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    EXPECT_TRUE(stage::Image::savePng(path, width, height, rgba.data()));
    return path;
}

// Writes a PNG of one colour.
inline std::string writeSolidPng(const std::string& path, int width, int height, stage::Color4B color) {
    return writePng(path, width, height, [color](int, int) { return color; });
}

// Each test starts with empty texture and frame caches and the temp dir as the only search path.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::TextureCache::shared()->removeAllTextures();
        stage::SpriteFrameCache::shared()->removeSpriteFrames();
        stage::FileUtils::shared()->setSearchPaths({dir.path()});
    }
    void TearDown() override {
        stage::SpriteFrameCache::shared()->removeSpriteFrames();
        stage::TextureCache::shared()->removeAllTextures();
        stage::FileUtils::shared()->setSearchPaths({});
    }
    std::string path(const std::string& name) const { return dir.path() + name; }

    TempDir dir;  // where the test's pictures go
};
