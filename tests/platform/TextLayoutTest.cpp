// Line breaking and UTF-8 handling shared by the labels and the edit box.
#include <gtest/gtest.h>

#include "stage/TextLayout.h"
#include "stage/Utf8.h"

using namespace stage;

namespace {

// The lines of ASCII or CJK text where every character advances by 10, as strings.
std::vector<std::string> lines(const std::string& utf8, float maxWidth) {
    std::u32string text = Utf8::decode(utf8);
    std::vector<float> advances(text.size(), 10);
    std::vector<std::string> out;
    for (const TextLine& line : TextLayout::breakLines(text, advances, maxWidth)) {
        std::string s;
        for (size_t i = line.begin; i < line.end; ++i) Utf8::append(s, text[i]);
        EXPECT_EQ(line.width, 10.0f * float(line.end - line.begin)) << s;
        out.push_back(s);
    }
    return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(TextLayoutTest, BreaksWhereTheNextCharacterWouldNotFit) {
    struct Case {
        const char* text;
        float width;
        Lines expected;
    } cases[] = {
        {"", 50, {""}},
        {"abc def", 0, {"abc def"}},  // no width: no wrap
        {"abc def", 50, {"abc", "def"}},
        {"abc def", 70, {"abc def"}},            // exactly fits
        {"abc   def  ", 50, {"abc", "def"}},     // spaces at breaks and the end vanish
        {"abcdefgh", 30, {"abc", "def", "gh"}},  // one long word
        {"ab cdefgh", 40, {"ab", "cdef", "gh"}},
        {"a\nb\n", 0, {"a", "b", ""}},
        {"开始游戏自由", 30, {"开始游", "戏自由"}},
        {"go开始", 30, {"go开", "始"}},  // latin before CJK may break before it
        {"ab 开始游戏", 40, {"ab 开", "始游戏"}},
        {"  lead", 30, {"  l", "ead"}},  // leading spaces are text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in " << c.width);
        EXPECT_EQ(lines(c.text, c.width), c.expected);
    }
}

TEST(TextLayoutTest, AlignsLinesInTheBox) {
    EXPECT_EQ(TextLayout::alignOffset(TextAlignment::Left, 100, 40), 0);
    EXPECT_EQ(TextLayout::alignOffset(TextAlignment::Center, 100, 40), 30);
    EXPECT_EQ(TextLayout::alignOffset(TextAlignment::Right, 100, 40), 60);
    EXPECT_EQ(TextLayout::alignOffset(VerticalTextAlignment::Top, 100, 40), 0);
    EXPECT_EQ(TextLayout::alignOffset(VerticalTextAlignment::Center, 100, 40), 30);
    EXPECT_EQ(TextLayout::alignOffset(VerticalTextAlignment::Bottom, 100, 40), 60);
}

TEST(Utf8Test, DecodesAndCountsCharacters) {
    struct Case {
        const char* text;
        std::u32string decoded;
    } cases[] = {
        {"abc", U"abc"},
        {"开始", U"开始"},
        {"\xf0\x9f\x8e\xb5", U"\U0001F3B5"},
        {"a\xff"
         "b",
         U"a\uFFFDb"},                                      // a byte that starts nothing
        {"\xe5\xbc", U"\uFFFD\uFFFD"},                      // cut sequence: one per byte
        {"\xc0\xaf", U"\uFFFD\uFFFD"},                      // overlong slash
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(Utf8::decode(c.text), c.decoded);
        EXPECT_EQ(Utf8::length(c.text), c.decoded.size());
    }
    std::string encoded;
    for (char32_t c : std::u32string(U"a开\U0001F3B5")) Utf8::append(encoded, c);
    EXPECT_EQ(encoded, "a开\xf0\x9f\x8e\xb5");
}

TEST(Utf8Test, CutsWholeCharacters) {
    EXPECT_EQ(Utf8::prefix("开始游戏", 3), "开始游");
    EXPECT_EQ(Utf8::prefix("ab", 5), "ab");
    EXPECT_EQ(Utf8::prefix("ab", 0), "");
    EXPECT_EQ(Utf8::dropLast("a开"), "a");
    EXPECT_EQ(Utf8::dropLast("开"), "");
    EXPECT_EQ(Utf8::dropLast(""), "");
    EXPECT_EQ(Utf8::dropLast("a\xe5\xbc"), "a\xe5");  // a broken byte is one character
}
