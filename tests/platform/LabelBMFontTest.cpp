// Bitmap-font labels: the .fnt reader (good, quirky and broken files), advances with kerning,
// unknown characters, line breaks, and on headless EGL where the glyph quads land.
#include <memory>

#include "InkProbe.h"
#include "TestPictures.h"
#include "stage/BMFontConfiguration.h"
#include "stage/EglGLView.h"
#include "stage/LabelBMFont.h"
#include "stage/Renderer.h"

using namespace stage;

namespace {

// Line height 16; "A" 8 x 10 with offset (1, 2) and advance 10, "B" 6 x 10 advancing 8, a space of
// 5, "开" 12 x 12 advancing 14; "AB" kerns by -2. The page is white.
const char* kFont =
    "info face=\"Test Sans\" size=16 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=16 base=12 scaleW=32 scaleH=32 pages=1 packed=0\n"
    "page id=0 file=\"page.png\"\n"
    "chars count=4\n"
    "char id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\n"
    "char id=66 x=8 y=0 width=6 height=10 xoffset=0 yoffset=2 xadvance=8 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
    "char id=24320 x=16 y=0 width=12 height=12 xoffset=0 yoffset=0 xadvance=14 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

// Gives each test a good font and its page picture. The configuration cache is emptied on both
// sides, because tests write different fonts and must not meet a configuration parsed from another
// test's files.
class LabelBMFontTest : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        BMFontConfiguration::purgeCache();
        // Needed before any label is created, since a font whose page picture is missing is
        // rejected. The size matches scaleW and scaleH in kFont.
        writeSolidPng(path("page.png"), 32, 32, Color4B{255, 255, 255, 255});
        writeFont("test.fnt", kFont);
    }
    void TearDown() override {
        BMFontConfiguration::purgeCache();
        PictureTest::TearDown();
    }
    void writeFont(const std::string& name, const std::string& text) {
        ASSERT_TRUE(
            FileUtils::shared()->writeFile(path(name), std::vector<uint8_t>(text.begin(), text.end())));
    }
};

}  // namespace

// Widths add up the advances and the kerning: "AB" is 10 - 2 + 8 = 16, while "BA" is 18 because
// the pair counts in one order only. "A B" is 10 + 5 + 8 = 23. In "A?B" the skipped character
// still parts the pair, giving 18. Height is 16 a line, and an empty text has no line at all.
TEST_F(LabelBMFontTest, SizeIsTheAdvancesByTheLines) {
    struct Case {
        // UTF-8. The case with stray bytes is written as two literals because the A would
        // otherwise be read as another hex digit of \xff.
        const char* text;
        Size size;
    } cases[] = {
        {"A", {10, 16}},
        {"AB", {16, 16}},  // kerned
        {"BA", {18, 16}},
        {"A B", {23, 16}},  // the space breaks the kerning pair
        {"开A", {24, 16}},
        {"A?B", {18, 16}},  // unknown characters are skipped, no advance
        {"\xff"
         "A\xe5",
         {10, 16}},
        {"A\nBB", {16, 32}},
        {"", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        LabelBMFont* label = LabelBMFont::create(c.text, "test.fnt");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), c.size);
    }
}

TEST_F(LabelBMFontTest, BreaksAtTheLineWidth) {
    // "A B" takes 23 of the 25, and a further space and A would make 38, so the lines are "A B",
    // "A B" and "A": 3 x 16 = 48. The content width is the wrap width, not the 23 of the widest
    // line.
    LabelBMFont* label = LabelBMFont::create("A B A B A", "test.fnt", 25, TextAlignment::Center);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(25, 48));
    label->setString("A B");
    EXPECT_EQ(label->getContentSize(), Size(25, 16));
    // Width 0 turns wrapping off, and the content width falls back to that of the text.
    label->setWidth(0);
    EXPECT_EQ(label->getContentSize(), Size(23, 16));
}

TEST_F(LabelBMFontTest, TextBoundsAreWhereTheAlignedLinesLie) {
    // The left edge follows from the room left over: centred (25 - 23) / 2 = 1, right-aligned 25 -
    // 10 = 15. For "A\nBB" in 100 the wider line gives (100 - 16) / 2 = 42, and the centred A,
    // from 45 to 55, lies within it.
    struct Case {
        const char* text;
        float width;  // wrap width, 0 for none
        TextAlignment alignment;
        Rect bounds;
    } cases[] = {
        {"A B", 0, TextAlignment::Center, {0, 0, 23, 16}},  // no wrap width: the content size
        {"A B", 25, TextAlignment::Left, {0, 0, 23, 16}},
        {"A B", 25, TextAlignment::Center, {1, 0, 23, 16}},
        {"A", 25, TextAlignment::Right, {15, 0, 10, 16}},
        {"A B A B A", 25, TextAlignment::Center, {1, 0, 23, 48}},  // the widest line spans the rest
        {"A\nBB", 100, TextAlignment::Center, {42, 0, 16, 32}},
        {"", 25, TextAlignment::Center, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        LabelBMFont* label = LabelBMFont::create(c.text, "test.fnt", c.width, c.alignment);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getTextBounds(), c.bounds);
    }
    // A new text lays the bounds out again.
    LabelBMFont* label = LabelBMFont::create("A", "test.fnt", 100, TextAlignment::Center);
    ASSERT_NE(label, nullptr);
    // The left edge moves from (100 - 10) / 2 = 45 to (100 - 23) / 2 = 38.5, so bounds kept from
    // the old text would fail, as would bounds rounded to whole pixels.
    label->setString("A B");
    EXPECT_EQ(label->getTextBounds(), Rect(38.5f, 0, 23, 16));
}

TEST_F(LabelBMFontTest, ToleratesWhatToolsWrite) {
    // Windows line ends, a missing-glyph entry of id -1, unknown tags, keys in another order.
    writeFont("quirky.fnt",
              "info face=\"A Face With Spaces\" size=16\r\n"
              "common base=12 lineHeight=16 pages=1\r\n"
              "page file=\"page.png\" id=0\r\n"
              "char id=-1 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4 page=0\r\n"
              "char xadvance=10 id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=2 page=0\r\n"
              "metadata whatever=1\r\n");
    LabelBMFont* label = LabelBMFont::create("AA", "quirky.fnt");
    ASSERT_NE(label, nullptr);
    // Twice the advance of 10, which this font gives before the id: values must be found by key,
    // not by place. The id -1 entry must not make the whole font fail.
    EXPECT_EQ(label->getContentSize(), Size(20, 16));
}

TEST_F(LabelBMFontTest, MalformedFontsGiveNull) {
    // These two lines are valid, and most cases combine them with one spoilt or absent part, so
    // the null can be put down to that part.
    const std::string common = "common lineHeight=16 base=12 pages=1\n";
    const std::string page = "page id=0 file=\"page.png\"\n";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"no common line", page + "char id=65 x=0 y=0 width=8 height=10 xadvance=10 page=0\n"},
        {"line height 0", "common lineHeight=0 base=12 pages=1\n" + page},
        {"line height not a number", "common lineHeight=abc base=12 pages=1\n" + page},
        {"no pages", "common lineHeight=16 base=12 pages=0\n"},
        {"page not given", common},
        {"page out of range", common + "page id=1 file=\"page.png\"\n"},
        {"page without a file", common + "page id=0\n"},
        {"page picture missing", common + "page id=0 file=\"nothing.png\"\n"},
        {"glyph on a missing page", common + page + "char id=65 x=0 y=0 width=8 height=10 page=3\n"},
        {"negative glyph size", common + page + "char id=65 x=0 y=0 width=-8 height=10 page=0\n"},
        {"number with junk", common + page + "char id=65 x=0 y=0 width=8px height=10 page=0\n"},
        {"number too large", common + page + "char id=65 x=99999999999 y=0 width=8 height=10 page=0\n"},
        {"too many pages", "common lineHeight=16 base=12 pages=99999\n" + page},
        {"not a font", "\x89PNG\r\n\x1a\n garbage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFont("bad.fnt", c.text);
        // Every case reuses the name bad.fnt, so a result remembered under that name could hide
        // the text just written.
        BMFontConfiguration::purgeCache();
        EXPECT_EQ(LabelBMFont::create("AB", "bad.fnt"), nullptr);
    }
    EXPECT_EQ(LabelBMFont::create("AB", "missing.fnt"), nullptr);
}

TEST_F(LabelBMFontTest, DrawsEachGlyphWhereItWasLaidOut) {
    // Declared before the renderer and so destroyed after it.
    auto view = std::make_unique<EglGLView>(64, 48);
    if (!view->isValid()) GTEST_SKIP() << "no EGL display here";
    Renderer renderer;
    // Draws the node alone and returns the whole frame. The identity transform makes the node's
    // parent coordinates equal to frame pixels.
    auto inkOf = [&](Node* node) {
        renderer.beginFrame(view.get());
        node->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        return FramePixels(*view);
    };

    LabelBMFont* label = LabelBMFont::create("A", "test.fnt", 40, TextAlignment::Right);
    ASSERT_NE(label, nullptr);
    // With the anchor at the bottom-left corner, the position (10, 20) is simply added to the
    // label's own coordinates.
    label->setAnchorPoint(Vec2());
    label->setPosition(10, 20);
    label->setColor(Color3B{255, 255, 0});
    // Right-aligned in 40: the pen starts at 30, the glyph box at x 31..38, y 4..13 of the label.
    FramePixels frame = inkOf(label);
    Ink ink = frame.ink(Rect(0, 0, 64, 48));
    // Pen 30 plus xoffset 1 plus position 10 gives 41, and 8 columns end at 48. Upwards, 16 - 2 -
    // 10 = 4 lies below the glyph, so the rows run from 24 to 33, and 8 x 10 makes 80 pixels.
    EXPECT_EQ(ink.minX, 41);
    EXPECT_EQ(ink.maxX, 48);
    EXPECT_EQ(ink.minY, 24);
    EXPECT_EQ(ink.maxY, 33);
    EXPECT_EQ(ink.count, 80);
    Color4B inside = frame.at(44, 28);
    // The alpha is set to 255 on the left side so that only the tint is compared, not what
    // blending left in the alpha channel.
    EXPECT_EQ((Color4B{inside.r, inside.g, inside.b, 255}), (Color4B{255, 255, 0, 255}));

    label->setOpacity(128);
    label->setString("A?\xff");  // the unknown ones draw nothing
    // White tinted yellow at opacity 128 over black leaves red near 128, so this range counts
    // faded pixels and leaves out both black and full-strength ones.
    Ink faded = inkOf(label).ink(Rect(0, 0, 64, 48), [](Color4B c) { return c.r > 100 && c.r < 150; });
    EXPECT_EQ(faded.count, 80);
}
