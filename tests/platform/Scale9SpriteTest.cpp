// Nine-patch sprites: cap insets, and on headless EGL that corners keep their size, edges and
// centre stretch, small sizes shrink the corners, and the tint applies.
#include <memory>

#include "InkProbe.h"
#include "TestPictures.h"
#include "stage/EglGLView.h"
#include "stage/Renderer.h"
#include "stage/Scale9Sprite.h"

using namespace stage;

namespace {

// The nine parts of a 9 x 9 picture, 3 x 3 pixels each, by row from the top then column.
const Color4B kParts[3][3] = {
    {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
    {{255, 255, 0, 255}, {255, 255, 255, 255}, {0, 255, 255, 255}},
    {{255, 0, 255, 255}, {128, 128, 128, 255}, {255, 128, 0, 255}},
};

class Scale9SpriteTest : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        writePng(path("nine.png"), 9, 9, [](int x, int y) { return kParts[y / 3][x / 3]; });
    }
};

}  // namespace

TEST_F(Scale9SpriteTest, CapInsetsDefaultToTheCentreThirdAndStayInThePicture) {
    EXPECT_EQ(Scale9Sprite::create("missing.png"), nullptr);
    Scale9Sprite* sprite = Scale9Sprite::create("nine.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getCapInsets(), Rect(3, 3, 3, 3));
    EXPECT_EQ(sprite->getPreferredSize(), Size(9, 9));
    sprite->setCapInsets(Rect(5, -2, 10, 4));
    EXPECT_EQ(sprite->getCapInsets(), Rect(5, 0, 4, 4));
    sprite->setPreferredSize(Size(200, 40));
    EXPECT_EQ(sprite->getContentSize(), Size(200, 40));
    EXPECT_EQ(Scale9Sprite::create("nine.png", Rect(2, 2, 5, 5))->getCapInsets(), Rect(2, 2, 5, 5));
}

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeWhileTheRestStretches) {
    auto view = std::make_unique<EglGLView>(100, 70);
    if (!view->isValid()) GTEST_SKIP() << "no EGL display here";
    Renderer renderer;
    Scale9Sprite* sprite = Scale9Sprite::create("nine.png");
    ASSERT_NE(sprite, nullptr);
    sprite->getTexture()->setAliasTexParameters();
    sprite->setAnchorPoint(Vec2());
    sprite->setPosition(5, 5);
    auto draw = [&] {
        renderer.beginFrame(view.get());
        sprite->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        return FramePixels(*view);
    };

    sprite->setPreferredSize(Size(90, 60));
    FramePixels frame = draw();
    struct Probe {
        int x, y;      // GL pixel
        int row, col;  // expected part
    } probes[] = {
        {5, 5, 2, 0},   {7, 7, 2, 0},   {8, 5, 2, 1},   {5, 8, 1, 0},  // bottom-left corner is 3 x 3
        {94, 64, 0, 2}, {92, 62, 0, 2}, {91, 61, 1, 1},                // top-right corner likewise
        {50, 35, 1, 1}, {6, 35, 1, 0},  {93, 35, 1, 2},                // centre and side edges
        {50, 6, 2, 1},  {50, 63, 0, 1}, {6, 63, 0, 0},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
        EXPECT_EQ(frame.at(p.x, p.y), kParts[p.row][p.col]);
    }
    EXPECT_EQ(frame.at(4, 4), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(frame.at(95, 65), (Color4B{0, 0, 0, 255}));

    // Smaller than its corners: 4 x 4 shows four 2 x 2 corners.
    sprite->setPreferredSize(Size(4, 4));
    frame = draw();
    EXPECT_EQ(frame.at(5, 5), kParts[2][0]);
    EXPECT_EQ(frame.at(8, 8), kParts[0][2]);
    EXPECT_EQ(frame.at(5, 8), kParts[0][0]);
    EXPECT_EQ(frame.ink(Rect(0, 0, 100, 70)).count, 16);

    sprite->setPreferredSize(Size(30, 30));
    sprite->setColor(Color3B{255, 0, 0});
    sprite->setOpacity(128);
    Color4B tinted = draw().at(20, 20);  // white centre, red at half opacity over black
    EXPECT_NEAR(tinted.r, 128, 2);
    EXPECT_EQ(tinted.g, 0);
    EXPECT_EQ(tinted.b, 0);
}
