// Render textures: drawn into inside another node's draw, nested, cleared, shown upright by sprites,
// with depth on request and after a context loss (headless EGL, skipped without it); sizes and the
// null view without GL.
#include <GLES2/gl2.h>

#include <initializer_list>

#include "EglPictureTest.h"
#include "stage/GLState.h"
#include "stage/NullGLView.h"
#include "stage/RenderTexture.h"
#include "stage/Sprite.h"

using namespace stage;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// A node that paints `content` into `target` in its own draw, as a layer building a light map does.
class Painter : public Node {
public:
    Painter(RenderTexture* target, Node* content) : target_(target), content_(content) {}
    void draw(Renderer& renderer, const AffineTransform&) override {
        target_->beginWithClear(renderer, 0, 0, 0, 0);
        content_->visit(renderer, AffineTransform::identity());
        target_->end();
    }

private:
    RefPtr<RenderTexture> target_;  // painted into
    RefPtr<Node> content_;          // what is painted, in the texture's points
};

Painter* painter(RenderTexture* target, Node* content) {
    auto* node = new Painter(target, content);
    node->autorelease();
    return node;
}

// One pixel expected somewhere.
struct Spot {
    int x, y;       // GL points from the bottom-left
    Color4B color;  // what is there
};

void expectSpots(const FramePixels& frame, std::initializer_list<Spot> spots) {
    for (const Spot& s : spots) EXPECT_EQ(frame.at(s.x, s.y), s.color) << "at " << s.x << ", " << s.y;
}

class RenderTextureTest : public EglPictureTest {
protected:
    RenderTextureTest() : EglPictureTest(128, 64) {}
    void SetUp() override {
        EglPictureTest::SetUp();
        if (IsSkipped()) return;
        writeSolidPng(path("red.png"), 4, 4, kRed);
        writeSolidPng(path("green.png"), 4, 4, kGreen);
        writeSolidPng(path("blue.png"), 4, 4, kBlue);
        writeSolidPng(path("white.png"), 4, 4, kWhite);
    }
    // A solid sprite of the picture covering the rectangle.
    Sprite* block(const char* file, const Rect& r) {
        Sprite* sprite = Sprite::create(file);
        sprite->setAnchorPoint(Vec2());
        sprite->setPosition(r.origin.x, r.origin.y);
        sprite->setScaleX(r.size.width / 4);
        sprite->setScaleY(r.size.height / 4);
        return sprite;
    }
    // The render texture's picture as a sprite with its bottom-left at (x, y).
    Sprite* shown(RenderTexture* target, float x, float y) {
        Sprite* sprite = Sprite::createWithTexture(target->getTexture());
        sprite->setAnchorPoint(Vec2());
        sprite->setPosition(x, y);
        return sprite;
    }
    // Green over blue, each half of a 32 x 32 texture.
    Node* greenOverBlue() {
        Node* content = Node::create();
        content->addChild(block("green.png", Rect(0, 16, 32, 16)));
        content->addChild(block("blue.png", Rect(0, 0, 32, 16)));
        return content;
    }
};

}  // namespace

TEST_F(RenderTextureTest, PaintedInsideADrawAndShownUprightBySprites) {
    RenderTexture* target = RenderTexture::create(32, 32);
    ASSERT_NE(target, nullptr);
    RefPtr<Node> root(Node::create());
    root->addChild(block("red.png", Rect(0, 0, 64, 64)));  // queued before the painting: goes to the screen
    root->addChild(painter(target, greenOverBlue()));
    root->addChild(shown(target, 80, 16));
    root->addChild(block("white.png", Rect(120, 0, 8, 8)));  // after the painting: the screen again

    // Nothing lands above the texture's 32 points, nor beside the white block.
    expectSpots(frame(root.get()), {{10, 10, kRed},
                                    {63, 63, kRed},
                                    {96, 40, kGreen},
                                    {81, 33, kGreen},
                                    {96, 24, kBlue},
                                    {81, 17, kBlue},
                                    {96, 50, kBlack},
                                    {124, 4, kWhite},
                                    {116, 4, kBlack}});
    // Red, painting (two blocks), the texture's sprite, white.
    EXPECT_EQ(renderer.drawCallsLastFrame(), 5);
}

TEST_F(RenderTextureTest, NestedTargetsReturnToEachOther) {
    RenderTexture* inner = RenderTexture::create(32, 32);
    RenderTexture* outer = RenderTexture::create(64, 64);
    // The outer texture gets white, then the inner one painted and shown at (16, 16), then red on top.
    Node* outerContent = Node::create();
    outerContent->addChild(block("white.png", Rect(0, 0, 64, 64)));
    outerContent->addChild(painter(inner, greenOverBlue()));
    outerContent->addChild(shown(inner, 16, 16));
    outerContent->addChild(block("red.png", Rect(0, 56, 8, 8)));
    RefPtr<Node> root(Node::create());
    root->addChild(painter(outer, outerContent));
    root->addChild(shown(outer, 0, 0));

    expectSpots(frame(root.get()),
                {{8, 8, kWhite}, {32, 40, kGreen}, {32, 24, kBlue}, {4, 60, kRed}, {100, 32, kBlack}});
}

TEST_F(RenderTextureTest, ClearFillsTheWholeTextureWhateverTheClip) {
    RenderTexture* target = RenderTexture::create(32, 32);
    RefPtr<Sprite> sprite(shown(target, 0, 0));
    // Fresh textures are transparent.
    EXPECT_EQ(frame(sprite.get()).at(16, 16), kBlack);

    struct Case {
        const char* name;
        float r, g, b, a;
        Color4B expected;
    } cases[] = {
        {"opaque", 0, 0, 1, 1, kBlue},
        {"transparent", 1, 1, 1, 0, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A clip as a scroll view sets it, in screen points: the texture is cleared whole regardless.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 4, 4);
        target->clear(c.r, c.g, c.b, c.a);
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        GLint box[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        EXPECT_EQ(box[2], 4);
        glDisable(GL_SCISSOR_TEST);
        expectSpots(frame(sprite.get()), {{2, 2, c.expected}, {30, 30, c.expected}});
    }

    // Between begin and end a clear also wipes the quads queued before it.
    target->begin(renderer);
    block("red.png", Rect(0, 0, 32, 32))->visit(renderer, AffineTransform::identity());
    target->clear(0, 1, 0, 1);
    target->end();
    EXPECT_EQ(frame(sprite.get()).at(16, 16), kGreen);
}

TEST_F(RenderTextureTest, DepthBufferOnlyWhenAsked) {
    for (bool depth : {false, true}) {
        SCOPED_TRACE(depth ? "with depth" : "without depth");
        RenderTexture* target = RenderTexture::create(16, 16, depth);
        target->begin(renderer);
        GLint bits = -1;
        glGetIntegerv(GL_DEPTH_BITS, &bits);
        target->end();
        EXPECT_EQ(bits > 0, depth);
    }
}

TEST_F(RenderTextureTest, TheTextureOutlivesItsTargetAndTargetsSurviveAContextLoss) {
    RenderTexture* target = RenderTexture::create(32, 32);
    target->clear(0, 0, 1, 1);
    RefPtr<Sprite> sprite(shown(target, 0, 0));
    RefPtr<RenderTexture> kept(target);

    renderer.reloadAfterContextLoss();
    EXPECT_EQ(target->getTexture()->getName(), 0u);
    // The next use makes the framebuffer and texture again (their content is gone).
    target->beginWithClear(renderer, 0, 1, 0, 1);
    target->end();
    EXPECT_NE(target->getTexture()->getName(), 0u);
    EXPECT_EQ(frame(sprite.get()).at(16, 16), kGreen);

    kept = nullptr;
    AutoreleasePool::shared().drain();  // the render texture goes; the sprite keeps its texture
    EXPECT_EQ(frame(sprite.get()).at(16, 16), kGreen);
}

TEST(RenderTextureSizeTest, SizesGLCannotHoldAreRefused) {
    EXPECT_EQ(RenderTexture::create(0, 8), nullptr);
    EXPECT_EQ(RenderTexture::create(8, -1), nullptr);
    auto view = std::make_unique<EglGLView>(16, 16);
    if (!view->isValid()) GTEST_SKIP() << "no EGL display here";
    testing::internal::CaptureStderr();
    EXPECT_EQ(RenderTexture::create(1 << 20, 4), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("larger than GL allows"), std::string::npos);
}

TEST(RenderTextureNullViewTest, WithoutGLATargetIsOnlyASize) {
    ASSERT_FALSE(GLState::hasContext());
    RefPtr<RenderTexture> target(RenderTexture::create(24, 16));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->getTexture()->getContentSize(), Size(24, 16));
    EXPECT_EQ(target->getTexture()->getName(), 0u);
    NullGLView view;
    Renderer renderer;
    renderer.beginFrame(&view);
    renderer.drawQuad(Quad{}, nullptr);
    target->begin(renderer);
    target->begin(renderer);  // a second begin is ignored
    renderer.drawQuad(Quad{}, nullptr);
    target->clear(1, 0, 0, 1);
    target->end();
    target->end();
    renderer.drawQuad(Quad{}, nullptr);
    renderer.endFrame();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 3);  // the target splits the screen's quads
    AutoreleasePool::shared().drain();
}
