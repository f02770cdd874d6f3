// The text showcase on headless EGL: Latin, Chinese and wrapped TrueType labels, a bitmap-font
// text from a font made here with FreeType, a nine-patch and an edit box in one frame, saved as
// labels.png; the checks look at the pixels where each one was drawn.
#include <filesystem>
#include <memory>
#include <sstream>

#include "InkProbe.h"
#include "TestPictures.h"
#include "stage/BMFontConfiguration.h"
#include "stage/EditBox.h"
#include "stage/EglGLView.h"
#include "stage/FontFace.h"
#include "stage/LabelBMFont.h"
#include "stage/LabelTTF.h"
#include "stage/Renderer.h"
#include "stage/Scale9Sprite.h"
#include "stage/Utf8.h"

using namespace stage;

namespace {

constexpr int kWidth = 480, kHeight = 320;

// Writes a bitmap font of the characters at a pixel size: glyphs from FreeType side by side on
// one white page, their coverage as alpha. Answers the .fnt path.
std::string writeBitmapFont(const std::string& dir, const std::string& characters, float size) {
    FontFace* face = FontFace::forName("");
    FontMetrics metrics = face->metrics(size);
    constexpr int kPageWide = 256, kPageHigh = 64;
    std::vector<uint8_t> page(kPageWide * kPageHigh * 4, 255);
    for (size_t i = 3; i < page.size(); i += 4) page[i] = 0;
    std::ostringstream fnt;
    fnt << "info face=\"Showcase\" size=" << size << "\n"
        << "common lineHeight=" << int(metrics.lineHeight) << " base=" << int(metrics.ascender)
        << " scaleW=" << kPageWide << " scaleH=" << kPageHigh << " pages=1\n"
        << "page id=0 file=\"showcase_0.png\"\n";
    int x = 0;
    for (char32_t c : Utf8::decode(characters)) {
        const Glyph& g = face->glyph(c, size);
        for (int row = 0; row < g.height && row < kPageHigh; ++row)
            for (int col = 0; col < g.width && x + col < kPageWide; ++col)
                page[(size_t(row) * kPageWide + size_t(x + col)) * 4 + 3] =
                    g.coverage[size_t(row * g.width + col)];
        fnt << "char id=" << uint32_t(c) << " x=" << x << " y=0 width=" << g.width << " height=" << g.height
            << " xoffset=" << g.left << " yoffset=" << int(metrics.ascender) - g.top
            << " xadvance=" << int(g.advance) << " page=0\n";
        x += g.width + 1;
    }
    EXPECT_TRUE(Image::savePng(dir + "showcase_0.png", kPageWide, kPageHigh, page.data()));
    std::string text = fnt.str();
    EXPECT_TRUE(
        FileUtils::shared()->writeFile(dir + "showcase.fnt", std::vector<uint8_t>(text.begin(), text.end())));
    return dir + "showcase.fnt";
}

// Ink colours: each item is drawn in its own.
bool red(Color4B c) {
    return c.r > 100 && c.g < 60 && c.b < 60;
}
bool green(Color4B c) {
    return c.g > 100 && c.r < 60 && c.b < 60;
}
bool cyan(Color4B c) {
    return c.g > 100 && c.b > 100 && c.r < 60;
}
bool yellow(Color4B c) {
    return c.r > 100 && c.g > 100 && c.b < 60;
}
bool white(Color4B c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}

// The rectangle grown by a margin on every side.
Rect grown(const Rect& r, float margin) {
    return Rect(r.minX() - margin, r.minY() - margin, r.size.width + 2 * margin, r.size.height + 2 * margin);
}

// Ink pixels of the frame in the ring between the rectangle and the rectangle grown by 4.
int inkAround(const FramePixels& frame, const Rect& r) {
    return frame.ink(grown(r, 4)).count - frame.ink(grown(r, 1)).count;
}

// Rows of the area that hold ink, counted as separate bands (lines of text).
int inkBands(const FramePixels& frame, const Rect& area) {
    int bands = 0;
    bool inBand = false;
    for (int y = int(area.minY()); y < int(area.maxY()); ++y) {
        bool ink = frame.ink(Rect(area.minX(), float(y), area.size.width, 1)).count > 0;
        bands += ink && !inBand;
        inBand = ink;
    }
    return bands;
}

}  // namespace

TEST(ShowcaseLabelsTest, EveryKindOfTextLandsWhereItWasPlaced) {
    auto view = std::make_unique<EglGLView>(kWidth, kHeight);
    if (!view->isValid()) GTEST_SKIP() << "no EGL display here";
    TempDir dir;
    FileUtils::shared()->setSearchPaths({dir.path()});
    TextureCache::shared()->removeAllTextures();
    BMFontConfiguration::purgeCache();
    writeBitmapFont(dir.path(), "MELVARIN 开始", 28);
    writePng(dir.path() + "frame.png", 12, 12, [](int x, int y) {
        bool border = x < 4 || y < 4 || x >= 8 || y >= 8;
        return border ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 255, 255};
    });
    writePng(dir.path() + "textbox_bg.png", 12, 12, [](int x, int y) {
        bool border = x < 2 || y < 2 || x >= 10 || y >= 10;
        return border ? Color4B{160, 160, 160, 255} : Color4B{50, 50, 50, 255};
    });

    RefPtr<Node> root(Node::create());
    auto place = [&](Node* node, float x, float y) {
        node->setAnchorPoint(Vec2());
        node->setPosition(x, y);
        root->addChild(node);
        return node;
    };
    auto colored = [](Node* node, Color3B color) {
        node->setColor(color);
        return node;
    };
    Node* latin = place(colored(LabelTTF::create("Melvarin plays music", "Arial", 24), {255, 0, 0}), 10, 280);
    Node* chinese = place(
        colored(LabelTTF::create("开始游戏 自由弹奏 倾听世界", "greenm03.ttf", 24), {0, 255, 0}), 10, 240);
    Node* wrapped = place(colored(LabelTTF::create("The quick brown fox jumps over the lazy dog once more",
                                                   "", 16, Size(200, 0), TextAlignment::Center),
                                  {0, 255, 255}),
                          10, 100);
    LabelBMFont* bitmap = LabelBMFont::create("MELVARIN 开始", "showcase.fnt");
    ASSERT_NE(bitmap, nullptr);
    place(colored(bitmap, {255, 255, 0}), 250, 180);
    Scale9Sprite* patch = Scale9Sprite::create("frame.png");
    ASSERT_NE(patch, nullptr);
    patch->setPreferredSize(Size(180, 60));
    place(patch, 260, 100);
    EditBox* box = EditBox::create(Size(200, 40), Scale9Sprite::create("textbox_bg.png"));
    box->setFontColor(Color3B{255, 255, 255});
    box->setText("Hello");
    place(box, 250, 20);

    Renderer renderer;
    renderer.beginFrame(view.get());
    root->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    std::filesystem::create_directories(MELVARIN_TEST_OUTPUT_DIR);
    EXPECT_TRUE(view->saveScreenshot(std::string(MELVARIN_TEST_OUTPUT_DIR) + "/labels.png"));
    FramePixels frame(*view);

    struct Item {
        const char* what;
        Node* node;
        bool (*color)(Color4B);
        int minInk;  // ink pixels expected at least
    } items[] = {
        {"latin", latin, red, 400},
        {"chinese", chinese, green, 800},
        {"wrapped", wrapped, cyan, 600},
        {"bitmap font", bitmap, yellow, 300},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.what);
        Rect box = item.node->getBoundingBox();
        EXPECT_GT(box.size.width, 50);
        EXPECT_GE(frame.ink(box, item.color).count, item.minInk);
        EXPECT_EQ(inkAround(frame, box), 0);
    }
    EXPECT_GE(inkBands(frame, wrapped->getBoundingBox()), 3);

    // The nine-patch keeps its 4-pixel white frame round a stretched blue centre.
    Rect patchBox = patch->getBoundingBox();
    EXPECT_EQ(patchBox, Rect(260, 100, 180, 60));
    EXPECT_EQ(frame.at(261, 101), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(frame.at(438, 158), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(frame.at(350, 130), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(frame.at(266, 106), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(inkAround(frame, patchBox), 0);

    // The edit box: its grey background, the white text on its left half.
    Rect editBox = box->getBoundingBox();
    EXPECT_EQ(frame.at(int(editBox.maxX()) - 5, int(editBox.midY())), (Color4B{50, 50, 50, 255}));
    Ink text = frame.ink(editBox, white);
    EXPECT_GT(text.count, 100);
    EXPECT_LT(text.maxX, editBox.midX());
    EXPECT_EQ(inkAround(frame, editBox), 0);
}
