// TrueType labels: sizes from the font metrics, font lookup and fallbacks, wrapping, and on
// headless EGL where the glyphs land, their tint, and rendering again after a context loss.
#include <cmath>
#include <filesystem>
#include <memory>

#include "InkProbe.h"
#include "TestPictures.h"
#include "stage/EglGLView.h"
#include "stage/FontFace.h"
#include "stage/LabelTTF.h"
#include "stage/Renderer.h"

using namespace stage;

namespace {

// Both fonts must be installed at these paths. The tests take DejaVuSans to be the face that
// stands in when a name has no file.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

float lineHeight(float size) {
    // Not rounded. Labels round up the height of the whole text, so two lines of, say, 23.3 make
    // 47 and not 2 x 24 = 48.
    return FontFace::forName(kDejaVu)->metrics(size).lineHeight;
}

using LabelTTFTest = PictureTest;

}  // namespace

TEST_F(LabelTTFTest, SizeFollowsTheFontMetrics) {
    LabelTTF* small = LabelTTF::create("Hello", "Arial", 20);
    LabelTTF* large = LabelTTF::create("Hello", "Arial", 40);
    EXPECT_EQ(small->getContentSize().height, std::ceil(lineHeight(20)));
    EXPECT_GT(small->getContentSize().width, 30);
    // Doubling the font size should double the width; the tolerance allows for advances that do
    // not scale exactly.
    EXPECT_NEAR(large->getContentSize().width / small->getContentSize().width, 2.0, 0.15);
    // Two lines are two line heights.
    EXPECT_EQ(LabelTTF::create("a\nb", "", 20)->getContentSize().height, std::ceil(2 * lineHeight(20)));
}

TEST_F(LabelTTFTest, FontNamesWithoutAFileGetTheDefaultFace) {
    // Named by its full path, so this size surely comes from DejaVuSans and can be the measure for
    // the names below.
    Size expected = LabelTTF::create("Melvarin", kDejaVu, 18)->getContentSize();
    // A plain family name, a file name, and an empty name must end at the same face.
    // "greenm03.ttf" has no file here, unlike in the next test.
    for (const char* name : {"Arial", "HelveticaNeue", "missing.ttf", "", "greenm03.ttf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LabelTTF::create("Melvarin", name, 18)->getContentSize(), expected);
    }
    // A damaged font file falls back too.
    std::vector<uint8_t> junk(100, 7);
    FileUtils::shared()->writeFile(path("broken.ttf"), junk);
    EXPECT_EQ(LabelTTF::create("Melvarin", "broken.ttf", 18)->getContentSize(), expected);
}

TEST_F(LabelTTFTest, FontFilesComeFromTheAssets) {
    std::filesystem::copy_file(kDejaVuMono, path("greenm03.ttf"));
    // Copied with its extension but asked for as "Arial" below, so the lookup has to try the name
    // with .ttf added before it falls back.
    std::filesystem::copy_file(kDejaVuMono, path("Arial.ttf"));
    for (const char* name : {"greenm03.ttf", "Arial"}) {
        SCOPED_TRACE(name);
        // Monospaced: narrow and wide letters take the same room, unlike in the default face.
        EXPECT_EQ(LabelTTF::create("iiii", name, 20)->getContentSize().width,
                  LabelTTF::create("MMMM", name, 20)->getContentSize().width);
    }
    // The control: with the default face the same two texts differ in width, so the equality above
    // cannot come from the fallback.
    EXPECT_LT(LabelTTF::create("iiii", "", 20)->getContentSize().width,
              LabelTTF::create("MMMM", "", 20)->getContentSize().width);
}

TEST_F(LabelTTFTest, ChineseGlyphsComeFromTheFallbackFace) {
    FontFace* face = FontFace::forName("");
    ASSERT_NE(face, nullptr);
    // Checked apart so that a machine without a face for Chinese fails here, and not with puzzling
    // sizes further down.
    ASSERT_NE(FontFace::fallback(), nullptr);
    const Glyph& glyph = face->glyph(U'开', 20);
    EXPECT_GT(glyph.width, 10);
    EXPECT_GT(glyph.height, 10);
    // Ideographs are one em wide; the default face's missing-glyph box is narrower.
    EXPECT_NEAR(glyph.advance, 20, 1);
    // Four ideographs of one em each make 4 x 20 = 80, although the label asks for another font
    // name.
    EXPECT_NEAR(LabelTTF::create("开始游戏", "greenm03.ttf", 20)->getContentSize().width, 80, 4);
}

TEST_F(LabelTTFTest, WrapsAtTheBoxWidth) {
    // Kept as a fraction, because the height below is rounded up once for the sum of the lines.
    float line = lineHeight(20);
    struct Case {
        const char* text;
        float width;
        int lines;
    } cases[] = {
        {"one two three four five six seven", 110, 4},  // at spaces
        {"开始游戏自由弹奏倾听世界", 70, 4},            // three ideographs a line, no spaces needed
        {"开始游戏 自由弹奏 倾听世界", 90, 3},          // four a line, the spaces dropped
        {"MMMMMMMMMMMM", 60, 4},                        // one long word breaks where it must
        {"short", 300, 1},
        {"a\n\nb", 300, 3},  // line feeds always break
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A box height of 0 lets the label grow with its lines, while its width stays that of the
        // box. At size 20 an ideograph takes about 20, so 70 holds three and 90 holds four.
        LabelTTF* label = LabelTTF::create(c.text, "", 20, Size(c.width, 0), TextAlignment::Left);
        EXPECT_EQ(label->getContentSize(), Size(c.width, std::ceil(c.lines * line)));
    }
    // A box height clips; the size stays the box.
    LabelTTF* clipped = LabelTTF::create(cases[0].text, "", 20, Size(110, 30), TextAlignment::Center);
    // The same text and width needed four lines above, far more than 30, yet the content size must
    // not grow.
    EXPECT_EQ(clipped->getContentSize(), Size(110, 30));
}

TEST_F(LabelTTFTest, ChangesRelayOutAndOddTextIsSafe) {
    LabelTTF* label = LabelTTF::create("abc", "", 20);
    float width = label->getContentSize().width;
    label->setString("abcabc");
    // The text is doubled, so 1.5 times the old width is passed easily, while a layout kept from
    // "abc" fails.
    EXPECT_GT(label->getContentSize().width, width * 1.5f);
    label->setFontSize(40);
    EXPECT_EQ(label->getContentSize().height, std::ceil(lineHeight(40)));
    label->setDimensions(Size(100, 0));
    EXPECT_EQ(label->getContentSize().width, 100);

    label->setString("");
    // The fixed width of 100 outlasts the text, but with no lines the free height falls to 0.
    EXPECT_EQ(label->getContentSize(), Size(100, 0));
    EXPECT_EQ(LabelTTF::create()->getContentSize(), Size());
    EXPECT_EQ(LabelTTF::create("", "", 20, Size(80, 30), TextAlignment::Right)->getContentSize(),
              Size(80, 30));
    // Broken UTF-8 and control characters lay out without a crash.
    for (const char* text : {"\xff\xfe", "abc\xe5\xbc", "\t\r\x01", "\xf4\x90\x80\x80"}) {
        SCOPED_TRACE(testing::PrintToString(text));
        // The bytes ff and fe never occur in UTF-8, e5 bc is a three-byte character cut short, and
        // f4 90 80 80 would be U+110000, one past the last code point.
        EXPECT_NE(LabelTTF::create(text, "", 16), nullptr);
    }
    // A size of zero, or below it, must still give a label rather than null.
    EXPECT_NE(LabelTTF::create("x", "", 0), nullptr);
    EXPECT_NE(LabelTTF::create("x", "", -5), nullptr);
}

namespace {

// Adds an off-screen view and a renderer, so tests can look at the pixels a label leaves. Without
// an EGL display the skip in SetUp keeps the test body from running.
class LabelTTFDrawTest : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        view = std::make_unique<EglGLView>(200, 100);
        if (!view->isValid()) GTEST_SKIP() << "no EGL display here";
    }
    void TearDown() override {
        view.reset();
        PictureTest::TearDown();
    }
    // Draws the node alone on black; answers the frame.
    FramePixels draw(Node* node) {
        renderer.beginFrame(view.get());
        node->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        // The pixels are held by the returned object, so a frame can still be examined after
        // another draw.
        return FramePixels(*view);
    }

    std::unique_ptr<EglGLView> view;  // 200 x 100 off-screen
    Renderer renderer;                // dies before the view
};

}  // namespace

TEST_F(LabelTTFDrawTest, AlignmentPlacesTheGlyphsInTheBox) {
    struct Case {
        TextAlignment horizontal;
        VerticalTextAlignment vertical;
        // Measured from the bottom-left like the GL pixels, so text at the top has y near 1: 0.85
        // stands for row 85 of 100.
        float x, y;  // expected centre of the ink, 0..1 of the box
    } cases[] = {
        {TextAlignment::Left, VerticalTextAlignment::Top, 0.05f, 0.85f},
        {TextAlignment::Center, VerticalTextAlignment::Center, 0.5f, 0.5f},
        {TextAlignment::Right, VerticalTextAlignment::Bottom, 0.95f, 0.15f},
    };
    for (const Case& c : cases) {
        // Packs both alignments into one number for the failure message, the horizontal one in the
        // tens.
        SCOPED_TRACE(int(c.horizontal) * 10 + int(c.vertical));
        LabelTTF* label = LabelTTF::create("HH", "", 20, Size(200, 100), c.horizontal, c.vertical);
        // The box is as large as the view, and with this anchor their corners meet, so fractions
        // of the box are fractions of the frame.
        label->setAnchorPoint(Vec2());
        Ink ink = draw(label).ink(Rect(0, 0, 200, 100));
        ASSERT_GT(ink.count, 50);
        // Two letters of size 20 stay narrower than this; ink spread across the box would
        // otherwise pass the centre check by symmetry.
        EXPECT_LT(ink.width(), 40);
        EXPECT_NEAR((ink.minX + ink.maxX) / 2.0f, c.x * 200, 14);
        EXPECT_NEAR((ink.minY + ink.maxY) / 2.0f, c.y * 100, 12);
    }
}

TEST_F(LabelTTFDrawTest, ColourAndOpacityTintTheGlyphs) {
    LabelTTF* label = LabelTTF::create("MMMM", "", 40);
    label->setPosition(100, 50);
    label->setColor(Color3B{255, 128, 0});
    // Glyph edges are smoothed and therefore dimmer, so the reddest pixel is the one to show the
    // tint at full coverage.
    auto reddest = [&](uint8_t opacity) {
        label->setOpacity(opacity);
        FramePixels frame = draw(label);
        Color4B best{0, 0, 0, 0};
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (frame.at(x, y).r > best.r) best = frame.at(x, y);
        return best;
    };
    Color4B full = reddest(255);
    EXPECT_EQ(full.r, 255);
    EXPECT_NEAR(full.g, 128, 2);
    EXPECT_EQ(full.b, 0);
    // Full red at opacity 128 over black leaves 255 x 128 / 255 = 128.
    EXPECT_NEAR(reddest(128).r, 128, 2);
}

TEST_F(LabelTTFDrawTest, RendersAgainAfterAContextLoss) {
    LabelTTF* label = LabelTTF::create("Again", "", 30);
    label->setPosition(100, 50);
    // Drawn once before the loss, both to count the ink and so that there is a texture to lose.
    int before = draw(label).ink(Rect(0, 0, 200, 100)).count;
    ASSERT_GT(before, 100);
    renderer.reloadAfterContextLoss();
    // Name 0 means that no GL texture exists now. The next draw has to make one, and the equal ink
    // count shows that it holds the same glyphs.
    EXPECT_EQ(label->getTexture()->getName(), 0u);
    EXPECT_EQ(draw(label).ink(Rect(0, 0, 200, 100)).count, before);
    EXPECT_NE(label->getTexture()->getName(), 0u);
}
