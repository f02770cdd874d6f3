// Real GLES2 drawing on headless EGL: colour quads, sprites (flipped, rotated frames), blending,
// the PNG screenshot and recovery after a context loss. Skipped where no EGL display can be made.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <filesystem>
#include <memory>

#include "TestPictures.h"
#include "stage/EglGLView.h"
#include "stage/GLState.h"
#include "stage/Renderer.h"
#include "stage/SdlGLView.h"
#include "stage/Sprite.h"

using namespace stage;

namespace {

constexpr uint32_t kRed = 0xff0000ff, kGreen = 0x00ff00ff, kBlue = 0x0000ffff, kWhite = 0xffffffff,
                   kYellow = 0xffff00ff, kBlack = 0x000000ff;

Color4B colorOf(uint32_t rgba) {
    return Color4B{uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
}

// A quad over the rectangle in one colour.
Quad colorQuad(const Rect& r, Color4B color) {
    return Quad{{r.minX(), r.minY(), color},
                {r.maxX(), r.minY(), color},
                {r.minX(), r.maxY(), color},
                {r.maxX(), r.maxY(), color}};
}

class ScreenshotTest : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        view = std::make_unique<EglGLView>(128, 64);
        if (!view->isValid()) GTEST_SKIP() << "no EGL display here";
        // 8 x 8 picture with four coloured quarters: green, blue over white, yellow.
        writePng(path("quarters.png"), 8, 8, [](int x, int y) {
            return colorOf(y < 4 ? (x < 4 ? kGreen : kBlue) : (x < 4 ? kWhite : kYellow));
        });
    }
    void TearDown() override {
        view.reset();
        PictureTest::TearDown();
    }

    // The quarters picture as a sprite scaled to 32 x 32, centred at (96, 32).
    Sprite* quartersSprite() {
        Sprite* sprite = Sprite::create("quarters.png");
        EXPECT_NE(sprite, nullptr);
        sprite->getTexture()->setAliasTexParameters();
        sprite->setPosition(96, 32);
        sprite->setScale(4);
        return sprite;
    }

    // One frame: a red left half, then the node.
    void drawFrame(Node* node) {
        renderer.beginFrame(view.get());
        renderer.drawQuad(colorQuad(Rect(0, 0, 64, 64), colorOf(kRed)), nullptr);
        if (node) node->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        view->swapBuffers();
    }

    // Colours at the middle of the sprite's four quarters: top-left, top-right, bottom-left, bottom-right.
    void expectQuarters(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br) {
        EXPECT_EQ(view->pixelAt(88, 40), tl);
        EXPECT_EQ(view->pixelAt(104, 40), tr);
        EXPECT_EQ(view->pixelAt(88, 24), bl);
        EXPECT_EQ(view->pixelAt(104, 24), br);
    }

    std::unique_ptr<EglGLView> view;  // 128 x 64 off-screen
    Renderer renderer;                // its GL objects go with the view's context
};

}  // namespace

TEST_F(ScreenshotTest, ColourQuadAndSpriteLandWhereDrawn) {
    Sprite* sprite = quartersSprite();
    drawFrame(sprite);
    EXPECT_EQ(view->pixelAt(10, 10), kRed);
    EXPECT_EQ(view->pixelAt(63, 63), kRed);
    EXPECT_EQ(view->pixelAt(64, 10), kBlack);
    EXPECT_EQ(view->pixelAt(120, 60), kBlack);
    expectQuarters(kGreen, kBlue, kWhite, kYellow);
    // A colour quad and a sprite of another texture: two batches.
    EXPECT_EQ(renderer.drawCallsLastFrame(), 2);

    std::filesystem::create_directories(MELVARIN_TEST_OUTPUT_DIR);
    std::string shot = std::string(MELVARIN_TEST_OUTPUT_DIR) + "/render_sprite.png";
    ASSERT_TRUE(view->saveScreenshot(shot));
    Image image;
    ASSERT_TRUE(image.initWithFile(shot));
    ASSERT_EQ(image.getWidth(), 128);
    ASSERT_EQ(image.getHeight(), 64);
    // Screenshot rows run top down: GL y 40 is picture row 23.
    auto at = [&](int x, int row) {
        const uint8_t* p = image.getPixels().data() + (size_t(row) * 128 + x) * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    EXPECT_EQ(at(88, 63 - 40), kGreen);
    EXPECT_EQ(at(88, 63 - 24), kWhite);
    EXPECT_EQ(at(5, 5), kRed);
}

TEST_F(ScreenshotTest, FlipsAndRotatedFramesShowUpright) {
    Sprite* sprite = quartersSprite();
    struct Case {
        bool flipX, flipY;
        uint32_t tl, tr, bl, br;
    } cases[] = {
        {true, false, kBlue, kGreen, kYellow, kWhite},
        {false, true, kWhite, kYellow, kGreen, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        drawFrame(sprite);
        expectQuarters(c.tl, c.tr, c.bl, c.br);
    }

    // The quarters stored turned clockwise in a sheet: upright top-left (green) lies at the top right.
    writePng(path("turned.png"), 8, 8, [](int x, int y) {
        return colorOf(y < 4 ? (x < 4 ? kWhite : kGreen) : (x < 4 ? kYellow : kBlue));
    });
    Texture2D* turned = TextureCache::shared()->addImage("turned.png");
    turned->setAliasTexParameters();
    Sprite* rotated = Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(turned, Rect(0, 0, 8, 8), true, Vec2(), Size(8, 8)));
    rotated->setPosition(96, 32);
    rotated->setScale(4);
    drawFrame(rotated);
    expectQuarters(kGreen, kBlue, kWhite, kYellow);
}

TEST_F(ScreenshotTest, TranslucentQuadsBlendOverWhatIsBelow) {
    renderer.beginFrame(view.get());
    renderer.drawQuad(colorQuad(Rect(0, 0, 128, 64), colorOf(kWhite)), nullptr);
    renderer.drawQuad(colorQuad(Rect(0, 0, 64, 64), Color4B{0, 0, 0, 128}), nullptr);
    renderer.drawQuad(colorQuad(Rect(64, 0, 64, 64), Color4B{255, 0, 0, 128}), nullptr, BlendFunc::additive);
    renderer.endFrame();
    uint32_t half = view->pixelAt(10, 10);
    EXPECT_NEAR(int(half >> 24), 127, 2);
    EXPECT_EQ(half >> 24, (half >> 16) & 0xff);
    EXPECT_EQ(view->pixelAt(100, 10), kWhite);  // additive red over white saturates
    EXPECT_EQ(renderer.drawCallsLastFrame(), 2);
}

TEST_F(ScreenshotTest, DrawsAgainAfterAContextLoss) {
    Sprite* sprite = quartersSprite();
    drawFrame(sprite);
    uint32_t oldName = sprite->getTexture()->getName();
    ASSERT_NE(oldName, 0u);

    renderer.reloadAfterContextLoss();
    EXPECT_EQ(sprite->getTexture()->getName(), 0u);  // the old context's name is dead
    TextureCache::shared()->reloadAllTextures();
    EXPECT_NE(sprite->getTexture()->getName(), 0u);
    drawFrame(sprite);
    EXPECT_EQ(view->pixelAt(10, 10), kRed);
    expectQuarters(kGreen, kBlue, kWhite, kYellow);
}

TEST_F(ScreenshotTest, DepthBufferOnlyWhenAsked) {
    for (bool depth : {false, true}) {
        SCOPED_TRACE(depth ? "with depth" : "without depth");
        view.reset();
        view = std::make_unique<EglGLView>(32, 32, depth);
        ASSERT_TRUE(view->isValid());
        view->makeCurrent();
        GLint bits = -1;
        glGetIntegerv(GL_DEPTH_BITS, &bits);
        EXPECT_EQ(bits > 0, depth);
    }
}

TEST_F(ScreenshotTest, SdlWindowDrawsLikeTheHeadlessView) {
    view.reset();
    // SDL's off-screen driver, so no window pops up on a desktop.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SdlGLView window("test", 128, 64, true);
    if (!window.isValid()) GTEST_SKIP() << "no SDL GLES2 window here";
    EXPECT_EQ(window.getFrameSize(), Size(128, 64));
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    EXPECT_GT(bits, 0);

    Sprite* sprite = quartersSprite();
    renderer.beginFrame(&window);
    renderer.drawQuad(colorQuad(Rect(0, 0, 64, 64), colorOf(kRed)), nullptr);
    sprite->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    std::string shot = std::string(MELVARIN_TEST_OUTPUT_DIR) + "/render_sdl_window.png";
    std::filesystem::create_directories(MELVARIN_TEST_OUTPUT_DIR);
    ASSERT_TRUE(window.saveScreenshot(shot));
    window.swapBuffers();
    Image image;
    ASSERT_TRUE(image.initWithFile(shot));
    const uint8_t* topLeft = image.getPixels().data() + (size_t(63 - 40) * 128 + 88) * 4;
    EXPECT_EQ((Color4B{topLeft[0], topLeft[1], topLeft[2], topLeft[3]}), colorOf(kGreen));
    EXPECT_EQ(image.getPixels()[0], 255);  // red at the top-left corner
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
}
