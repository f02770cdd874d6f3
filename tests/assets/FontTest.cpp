// Fonts: each bitmap font holds a drawn glyph for every character its texts use, and the TrueType face
// ships under the name the labels ask for.
#include <fstream>
#include <iterator>

#include "AssetFiles.h"
#include "stage/BMFontConfiguration.h"
#include "stage/FontFace.h"
#include "stage/Image.h"
#include "stage/Utf8.h"

namespace assets {

namespace {

class FontTest : public AssetTest {};

// The characters of a committed source file under assets/, byte-order mark left out.
std::u32string sourceCharacters(const std::string& path) {
    std::ifstream in(std::string(MELVARIN_SOURCE_DIR) + "/assets/" + path, std::ios::binary);
    std::u32string text = stage::Utf8::decode(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    std::erase(text, U'\ufeff');
    return text;
}

// The characters of a font's committed character file.
std::u32string fontCharacters(const std::string& font) {
    return sourceCharacters("fonts/" + font + ".chars");
}

// True when the glyph's rectangle on the page holds some ink.
bool hasInk(const stage::Image& page, const stage::Rect& rect) {
    const std::vector<uint8_t>& px = page.getPixels();
    for (int y = int(rect.origin.y); y < int(rect.origin.y + rect.size.height); ++y)
        for (int x = int(rect.origin.x); x < int(rect.origin.x + rect.size.width); ++x)
            if (px[(size_t(y) * page.getWidth() + x) * 4 + 3] > 0) return true;
    return false;
}

// Expects a drawn glyph of `font` for every character of `text` (blanks and controls need no ink).
void expectGlyphs(const std::string& font, const std::u32string& text) {
    stage::BMFontConfiguration* config = stage::BMFontConfiguration::forFile(font + ".fnt");
    ASSERT_NE(config, nullptr) << font << ".fnt does not load";
    ASSERT_EQ(config->getPages().size(), 1u) << font;
    stage::Image page;
    ASSERT_TRUE(page.initWithBytes(readBytes(config->getPages()[0]))) << font;
    for (char32_t c : text) {
        if (c < 0x20) continue;
        const stage::BMFontChar* glyph = config->charFor(c);
        std::string shown;
        stage::Utf8::append(shown, c);
        ASSERT_NE(glyph, nullptr) << font << " lacks \"" << shown << "\"";
        const stage::Rect& r = glyph->rect;
        ASSERT_LE(r.origin.x + r.size.width, page.getWidth()) << font << " \"" << shown << "\"";
        ASSERT_LE(r.origin.y + r.size.height, page.getHeight()) << font << " \"" << shown << "\"";
        EXPECT_GT(glyph->xAdvance, 0) << font << " \"" << shown << "\"";
        if (c != U' ' && c != 0x3000) {
            EXPECT_TRUE(hasInk(page, r)) << font << " draws \"" << shown << "\" empty";
        }
    }
}

}  // namespace

TEST_F(FontTest, EveryBitmapFontDrawsTheCharactersItsTextsUse) {
    for (const char* font : {"title", "title_big", "font_bold_title", "font_title_en"}) {
        std::u32string characters = fontCharacters(font);
        EXPECT_GT(characters.size(), 60u) << font << ".chars is missing or short";
        expectGlyphs(font, characters);
    }
}

TEST_F(FontTest, StartMenuCaptionsAndTitleAreInTheirFonts) {
    expectGlyphs("title", U"开始游戏自由弹奏倾听世界");
    expectGlyphs("title_big", U"芬维斯");
    expectGlyphs("font_bold_title", U"00:00");
}

// Buttons without a TrueType label draw their localised captions in this font.
TEST_F(FontTest, ButtonFontHoldsEveryCharacterOfTheTranslations) {
    for (const char* strings : {"strings/strings_chs.txt", "strings/strings_cht.txt"}) {
        std::u32string text = sourceCharacters(strings);
        EXPECT_GT(text.size(), 100u) << strings;
        expectGlyphs("font_bold_title", text);
    }
}

TEST_F(FontTest, LabelFaceShipsAsTheNameTheLabelsAsk) {
    stage::FontFace* face = stage::FontFace::forName("greenm03.ttf");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->path(), assetPath("greenm03.ttf"));
    EXPECT_GT(face->glyph(U'A', 20).advance, 0);
}

}  // namespace assets
