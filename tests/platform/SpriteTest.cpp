// Sprites without GL: sizes from files, texture coordinates (flip, rotated frames), corners, colour,
// texture and frame swaps, batch nodes and frame animation.
#include <vector>

#include "TestPictures.h"
#include "stage/Animation.h"
#include "stage/NullGLView.h"
#include "stage/Renderer.h"
#include "stage/Sprite.h"
#include "stage/SpriteBatchNode.h"

using namespace stage;

namespace {

// Gives each test two pictures of different sizes. Only their dimensions matter, as the tests read
// sizes, rects and coordinates, not pixels.
class SpriteTest : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        writeSolidPng(path("a.png"), 30, 20, Color4B{});
        // Its unequal sides, 100 x 50, make a mix-up of u and v show in the expected coordinates.
        writeSolidPng(path("sheet.png"), 100, 50, Color4B{});
    }
};

// Texture coordinates of the corners bl, br, tl, tr.
struct UVs {
    float u[4], v[4];
};

UVs uvsOf(const Quad& q) {
    return {{q.bl.u, q.br.u, q.tl.u, q.tr.u}, {q.bl.v, q.br.v, q.tl.v, q.tr.v}};
}

// Compares within a tolerance, since the coordinates are quotients of floats. A failure names the
// corner by index: 0 bl, 1 br, 2 tl, 3 tr.
void expectUVs(const Quad& q, const UVs& expected) {
    UVs got = uvsOf(q);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got.u[i], expected.u[i], 1e-6) << "corner " << i;
        EXPECT_NEAR(got.v[i], expected.v[i], 1e-6) << "corner " << i;
    }
}

}  // namespace

TEST_F(SpriteTest, SizeComesFromThePictureOrTheRect) {
    Sprite* whole = Sprite::create("a.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getContentSize(), Size(30, 20));
    EXPECT_EQ(whole->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(whole->getTexture(), TextureCache::shared()->addImage("a.png"));

    // The size follows the rect, not the 30 x 20 picture.
    Sprite* part = Sprite::create("a.png", Rect(2, 3, 5, 6));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(5, 6));

    // Every way of creating a sprite tried here answers null when its picture or frame is missing,
    // rather than an empty sprite.
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(Sprite::create("missing.png", Rect(0, 0, 1, 1)), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no such frame"), nullptr);
}

TEST_F(SpriteTest, TextureCoordinatesFollowFlipAndRotation) {
    Texture2D* sheet = TextureCache::shared()->addImage("sheet.png");
    ASSERT_NE(sheet, nullptr);
    // Rect (10, 5, 20, 10) of a 100 x 50 texture; rotated it covers 10 across and 20 down.
    struct Case {
        // Unrotated, u runs from 10/100 = .1 to 30/100 = .3 and v from 5/50 = .1 to 15/50 = .3,
        // with the larger v at the bottom corners. Rotated, u ends at 20/100 = .2 and v at 25/50 =
        // .5, and the sprite's bottom edge runs down the texture. A horizontal flip therefore
        // swaps the v values of a rotated frame, and a vertical flip its u values.
        bool rotated, flipX, flipY;
        UVs uvs;
    } cases[] = {
        {false, false, false, {{.1f, .3f, .1f, .3f}, {.3f, .3f, .1f, .1f}}},
        {false, true, false, {{.3f, .1f, .3f, .1f}, {.3f, .3f, .1f, .1f}}},
        {false, false, true, {{.1f, .3f, .1f, .3f}, {.1f, .1f, .3f, .3f}}},
        {false, true, true, {{.3f, .1f, .3f, .1f}, {.1f, .1f, .3f, .3f}}},
        {true, false, false, {{.1f, .1f, .2f, .2f}, {.1f, .5f, .1f, .5f}}},
        {true, true, false, {{.1f, .1f, .2f, .2f}, {.5f, .1f, .5f, .1f}}},
        {true, false, true, {{.2f, .2f, .1f, .1f}, {.1f, .5f, .1f, .5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "rotated " << c.rotated << " flipX " << c.flipX << " flipY " << c.flipY);
        Sprite* sprite = Sprite::createWithTexture(sheet);
        // The rect and the original size are given as they look upright, also for a rotated frame,
        // so the corners checked below are the same in each case.
        sprite->setTextureRect(Rect(10, 5, 20, 10), c.rotated, Size(20, 10));
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        Quad q = sprite->makeQuad(AffineTransform::identity());
        expectUVs(q, c.uvs);
        // Flipping never moves the corners.
        EXPECT_EQ(Vec2(q.bl.x, q.bl.y), Vec2(0, 0));
        // The flips are done in the texture coordinates alone, so the quad still spans (0, 0) to
        // (20, 10).
        EXPECT_EQ(Vec2(q.tr.x, q.tr.y), Vec2(20, 10));
    }
}

TEST_F(SpriteTest, CornersFollowTheNodeTransformAndCarryColour) {
    Sprite* sprite = Sprite::create("a.png", Rect(0, 0, 20, 10));
    sprite->setPosition(100, 100);
    sprite->setScale(2);
    sprite->setColor(Color3B{10, 20, 30});
    sprite->setOpacity(40);
    // Scaled by 2, the 20 x 10 sprite covers 40 x 20 points. Its anchor is the centre, so it
    // reaches 20 to each side and 10 up and down from (100, 100): x from 80 to 120, y from 90 to
    // 110.
    Quad q = sprite->makeQuad(sprite->nodeToWorldTransform());
    EXPECT_EQ(Vec2(q.bl.x, q.bl.y), Vec2(80, 90));
    EXPECT_EQ(Vec2(q.br.x, q.br.y), Vec2(120, 90));
    EXPECT_EQ(Vec2(q.tl.x, q.tl.y), Vec2(80, 110));
    EXPECT_EQ(Vec2(q.tr.x, q.tr.y), Vec2(120, 110));
    // Opacity becomes the alpha of each vertex, and the colour channels are not multiplied by it.
    for (const Vertex& v : {q.bl, q.br, q.tl, q.tr}) EXPECT_EQ(v.color, (Color4B{10, 20, 30, 40}));
}

TEST_F(SpriteTest, TrimmedFrameSitsAtItsOffsetInTheOriginalSize) {
    Texture2D* sheet = TextureCache::shared()->addImage("sheet.png");
    // The offset is measured from centre to centre. The 10 x 10 picture centred in 20 x 20 would
    // start at (5, 5), and the offset (3, -2) moves it to (8, 3).
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(sheet, Rect(0, 0, 10, 10), false, Vec2(3, -2), Size(20, 20));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    Quad q = sprite->makeQuad(AffineTransform::identity());
    EXPECT_EQ(Vec2(q.bl.x, q.bl.y), Vec2(8, 3));
    EXPECT_EQ(Vec2(q.tr.x, q.tr.y), Vec2(18, 13));
    // Flipped, the trimmed picture mirrors within the original size too.
    sprite->setFlipX(true);
    // The flip negates the horizontal offset: 5 - 3 = 2. The vertical position stays at 3.
    q = sprite->makeQuad(AffineTransform::identity());
    EXPECT_EQ(Vec2(q.bl.x, q.bl.y), Vec2(2, 3));
}

TEST_F(SpriteTest, TextureAndFrameSwaps) {
    writeSolidPng(path("b.png"), 8, 8, Color4B{});
    Texture2D* b = TextureCache::shared()->addImage("b.png");

    Sprite* sprite = Sprite::create("a.png");
    sprite->setTexture(b);
    EXPECT_EQ(sprite->getTexture(), b);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));  // the rect stays until set

    // A sprite with neither texture nor rect takes the whole of its first texture, unlike the one
    // above, which already had a rect.
    Sprite* empty = Sprite::create();
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    empty->setTexture(b);
    EXPECT_EQ(empty->getContentSize(), Size(8, 8));

    // Taken after the texture swap, so it pairs b with the old 30 x 20 rect. The RefPtr keeps the
    // frame alive while another one is displayed.
    RefPtr<SpriteFrame> before(sprite->displayFrame());
    SpriteFrame* frame = SpriteFrame::create("b.png", Rect(1, 1, 4, 2));
    sprite->setDisplayFrame(frame);
    EXPECT_EQ(sprite->getTexture(), b);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    sprite->setDisplayFrame(before.get());
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 30, 20));
    EXPECT_EQ(SpriteFrame::create("missing.png", Rect(0, 0, 1, 1)), nullptr);
}

TEST_F(SpriteTest, BatchNodeGrowsAndDrawsInOneCall) {
    // The capacity of 2 is far below the sprites added, so the batch has to grow.
    SpriteBatchNode* batch = SpriteBatchNode::create("a.png", 2);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 2u);
    for (int i = 0; i < 40; ++i) {
        Sprite* sprite = Sprite::createWithTexture(batch->getTexture());
        sprite->setPosition(float(i), 0);
        // Mixed z orders make the drawing order differ from the order of adding, which must not
        // split the batch.
        batch->addChild(sprite, i % 3);
    }
    // A sprite nested under a child has to join the same draw call.
    batch->getChildren()[5]->addChild(Sprite::createWithTexture(batch->getTexture()));

    // Stands in for a real GL view, so the renderer can count draw calls without a context.
    NullGLView view;
    Renderer renderer;
    renderer.beginFrame(&view);
    batch->visit(renderer, AffineTransform::identity());
    // The count read next is that of the last finished frame, so the frame has to be ended first.
    renderer.endFrame();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 1);
    EXPECT_GE(batch->getCapacity(), 40u);
    EXPECT_EQ(SpriteBatchNode::create("missing.png"), nullptr);
}

TEST_F(SpriteTest, AnimateSwapsFramesAndRestoresTheOriginal) {
    Texture2D* sheet = TextureCache::shared()->addImage("sheet.png");
    std::vector<SpriteFrame*> frames;
    // The frames start at x = 0, 10 and 20, so the x of the sprite's rect tells which one is
    // showing.
    for (int i = 0; i < 3; ++i)
        frames.push_back(SpriteFrame::createWithTexture(sheet, Rect(10.f * i, 0, 10, 10)));
    Sprite* sprite = Sprite::create("a.png");

    // At 0.1 s a frame, one loop lasts 0.3 s. Steps of 0.05 and 0.1 reach 0.15 s, the second
    // frame, at x = 10. A single step of 1 s runs past the end and stays on the last frame, x =
    // 20. With two loops, 0.35 s is 0.05 s into the second, back at x = 0.
    struct Case {
        unsigned loops;
        bool restore;
        std::vector<float> steps;  // dt of each step
        float expectedX;           // rect origin x after the steps
    } cases[] = {
        {1, false, {0}, 0},     {1, false, {0.05f, 0.1f}, 10}, {1, false, {0.05f, 0.1f, 0.1f}, 20},
        {1, false, {1.0f}, 20}, {2, false, {0.35f}, 0},        {1, true, {0.05f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << " steps " << c.steps.size());
        // The sprite is shared by the cases, so each starts again from the full 30 x 20 frame,
        // which is also the one a restoring animation has to bring back.
        sprite->setDisplayFrame(SpriteFrame::create("a.png", Rect(0, 0, 30, 20)));
        Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f, c.loops);
        animation->setRestoreOriginalFrame(c.restore);
        Animate* animate = Animate::create(animation);
        ASSERT_NE(animate, nullptr);
        EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f * float(c.loops));
        animate->startWithTarget(sprite);
        for (float dt : c.steps) animate->step(dt);
        // Checked before the stop, as restoring happens only there: the restoring case still shows
        // an animation frame here.
        EXPECT_EQ(sprite->getTextureRect(), Rect(c.expectedX, 0, 10, 10));
        animate->stop();
        // The sizes tell the two outcomes apart: 30 x 20 is the original frame, 10 x 10 one of the
        // animation's.
        EXPECT_EQ(sprite->getTextureRect().size, c.restore ? Size(30, 20) : Size(10, 10));
    }
    // An animation without frames is refused just as a null one is.
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}
