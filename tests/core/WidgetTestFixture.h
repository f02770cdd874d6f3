// Test fixture for the widgets: the core fixture plus the widget pictures, a running scene, a
// command log and finger gestures through the real touch dispatcher.
#pragma once

#include <string>
#include <vector>

#include "AppContextDelegate.h"
#include "ContextTestFixture.h"
#include "stage/Image.h"
#include "stage/Scene.h"
#include "stage/SpriteFrameCache.h"
#include "stage/TextureCache.h"
#include "stage/TouchDispatcher.h"

// Records every command it receives, in order: "command param" or "ex command text".
class CommandLog : public AppContextDelegate {
public:
    std::vector<std::string> calls;  // one entry per call

    void playCommand(int command, int param) override {
        calls.push_back(std::to_string(command) + " " + std::to_string(param));
    }
    void playCommandEx(int command, const char* text) override {
        calls.push_back("ex " + std::to_string(command) + " " + text);
    }
};

class WidgetTest : public ContextTest {
protected:
    stage::Scene* scene = nullptr;  // the running scene (held by the director)

    void SetUp() override {
        ContextTest::SetUp();
        stage::TextureCache::shared()->removeAllTextures();
        stage::SpriteFrameCache::shared()->removeSpriteFrames();
        // The widgets' pictures, at the sizes their names imply.
        writePicture("eq_block128.png", 128, 128);
        writePicture("lighting_h.png", 128, 16);
        writePicture("frame_256.png", 256, 256);
        writePicture("textbox_bg.png", 64, 64);
        writePicture("back128.png", 128, 128);
        writePicture("star2_64.png", 64, 64);
        writePicture("blur_sun.png", 64, 32);
    }

    void TearDown() override {
        stage::SpriteFrameCache::shared()->removeSpriteFrames();
        stage::TextureCache::shared()->removeAllTextures();
        ContextTest::TearDown();
    }

    // Sets the window size (before anything reads the screen metrics) and runs an empty scene.
    void runScene(float width = 480, float height = 800) {
        view.setFrameSize(width, height);
        scene = stage::Scene::create();
        stage::Director::shared()->runWithScene(scene);
        frames(1);
    }

    // Writes a white picture of width x height pixels into the asset directory.
    void writePicture(const std::string& name, int width, int height) {
        std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4), 255);
        ASSERT_TRUE(stage::Image::savePng(dir + name, width, height, rgba.data()));
    }

    // Steps count frames of dt seconds.
    void frames(int count, float dt = 1 / 60.0f) {
        for (int i = 0; i < count; ++i) stage::Director::shared()->stepFrame(dt);
    }

    stage::TouchDispatcher* touches() { return stage::Director::shared()->getTouchDispatcher(); }

    // A finger down at from, moved to each point in turn and lifted at the last one (or at from).
    void drag(stage::Vec2 from, const std::vector<stage::Vec2>& path) {
        touches()->touchesBegan(1, from.x, from.y);
        for (const stage::Vec2& at : path) touches()->touchesMoved(1, at.x, at.y);
        stage::Vec2 end = path.empty() ? from : path.back();
        touches()->touchesEnded(1, end.x, end.y);
    }

    void tap(stage::Vec2 at) { drag(at, {}); }
};
