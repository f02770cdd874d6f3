// Greedy line breaking: each line takes as much as fits, breaking at the last opportunity.
#include "TextLayout.h"

#include <algorithm>

namespace stage {

namespace {

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// The line [begin, end) with its trailing spaces left out of the range and the width.
TextLine makeLine(const std::u32string& text, const std::vector<float>& advances, size_t begin, size_t end) {
    while (end > begin && isSpace(text[end - 1])) --end;
    TextLine line{begin, end, 0};
    for (size_t i = begin; i < end; ++i) line.width += advances[i];
    return line;
}

}  // namespace

bool TextLayout::isCJK(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, punctuation, kana, unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

std::vector<TextLine> TextLayout::breakLines(const std::u32string& text, const std::vector<float>& advances,
                                             float maxWidth) {
    std::vector<TextLine> lines;
    size_t begin = 0;      // first character of the current line
    size_t breakAt = 0;    // where the current line would end at its last break opportunity
    size_t resumeAt = 0;   // where the next line would then begin (at most begin: none yet)
    bool sawWord = false;  // the current line has a character other than a space
    float width = 0;       // advances so far on the current line
    auto startLine = [&](size_t at) {
        begin = resumeAt = at;
        sawWord = false;
        width = 0;
    };
    for (size_t i = 0; i < text.size();) {
        char32_t c = text[i];
        if (c == U'\n') {
            lines.push_back(makeLine(text, advances, begin, i));
            startLine(++i);
            continue;
        }
        bool cjkBreak = i > begin && (isCJK(c) || isCJK(text[i - 1]));
        if (cjkBreak) breakAt = resumeAt = i;
        if (maxWidth > 0 && i > begin && !isSpace(c) && width + advances[i] > maxWidth) {
            bool opportunity = resumeAt > begin;
            lines.push_back(makeLine(text, advances, begin, opportunity ? breakAt : i));
            i = opportunity ? resumeAt : i;
            while (i < text.size() && isSpace(text[i])) ++i;
            startLine(i);
            continue;
        }
        if (isSpace(c) && sawWord) {
            breakAt = i;
            resumeAt = i + 1;
        }
        sawWord = sawWord || !isSpace(c);
        width += advances[i];
        ++i;
    }
    lines.push_back(makeLine(text, advances, begin, text.size()));
    return lines;
}

float TextLayout::widestLine(const std::vector<TextLine>& lines) {
    float widest = 0;
    for (const TextLine& line : lines) widest = std::max(widest, line.width);
    return widest;
}

float TextLayout::alignOffset(TextAlignment alignment, float boxWidth, float lineWidth) {
    switch (alignment) {
        case TextAlignment::Left:
            return 0;
        case TextAlignment::Center:
            return (boxWidth - lineWidth) / 2;
        case TextAlignment::Right:
            return boxWidth - lineWidth;
    }
    return 0;
}

float TextLayout::alignOffset(VerticalTextAlignment alignment, float boxHeight, float textHeight) {
    // Measured from the top, top, centre and bottom work as left, centre and right do from the left.
    static constexpr TextAlignment kAcross[] = {TextAlignment::Left, TextAlignment::Center,
                                                TextAlignment::Right};
    return alignOffset(kAcross[int(alignment)], boxHeight, textHeight);
}

}  // namespace stage
