// Batching in the renderer, counted in the null view: one draw call per run of one texture and blend.
#include <gtest/gtest.h>

#include <vector>

#include "stage/NullGLView.h"
#include "stage/Renderer.h"
#include "stage/Texture2D.h"

using namespace stage;

namespace {

// One queued quad: which of the test textures (-1 none) and whether it blends additively;
// flush = true stands for a flush() call instead of a quad.
struct Step {
    int texture;
    bool additive = false;
    bool flush = false;
};

int drawCallsOf(const std::vector<Step>& steps) {
    Texture2D textures[2];
    textures[0].initWithData(nullptr, 8, 8);
    textures[1].initWithData(nullptr, 8, 8);
    NullGLView view;
    Renderer renderer;
    renderer.beginFrame(&view);
    for (const Step& s : steps) {
        if (s.flush) {
            renderer.flush();
            continue;
        }
        Texture2D* texture = s.texture < 0 ? nullptr : &textures[s.texture];
        renderer.drawQuad(Quad{}, texture, s.additive ? BlendFunc::additive : BlendFunc::alpha);
    }
    renderer.endFrame();
    return renderer.drawCallsLastFrame();
}

}  // namespace

TEST(RendererTest, ConsecutiveQuadsOfOneStateShareADrawCall) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int drawCalls;
    } cases[] = {
        {"nothing", {}, 0},
        {"one texture", {{0}, {0}, {0}}, 1},
        {"colour quads", {{-1}, {-1}}, 1},
        {"texture change", {{0}, {0}, {1}, {1}}, 2},
        {"interleaved", {{0}, {1}, {0}}, 3},
        {"colour between textures", {{0}, {-1}, {0}}, 3},
        {"blend change", {{0}, {0, true}, {0, true}}, 2},
        {"flush splits", {{0}, {0, false, true}, {0}}, 2},
        {"flush of nothing", {{0, false, true}, {0, false, true}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawCallsOf(c.steps), c.drawCalls);
    }
}

TEST(RendererTest, CountsPerFrameAndSplitsOversizedBatches) {
    NullGLView view;
    Renderer renderer;
    renderer.beginFrame(&view);
    for (int i = 0; i < 20000; ++i) renderer.drawQuad(Quad{}, nullptr);
    renderer.endFrame();
    // 16-bit indices cap one draw call; the overflow starts another.
    EXPECT_GT(renderer.drawCallsLastFrame(), 1);
    EXPECT_LE(renderer.drawCallsLastFrame(), 4);

    renderer.beginFrame(&view);
    renderer.drawQuad(Quad{}, nullptr);
    renderer.endFrame();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 1);

    // A frame without a view draws nothing but still counts.
    renderer.beginFrame(nullptr);
    renderer.drawQuad(Quad{}, nullptr);
    renderer.endFrame();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 1);
}
