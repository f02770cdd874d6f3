// Breaking text into lines that fit a width, shared by the TrueType and bitmap-font labels.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "TextAlignment.h"

namespace stage {

// One line of a laid-out text: characters [begin, end) of it.
struct TextLine {
    size_t begin = 0, end = 0;  // character range, without the break's spaces or line feed
    float width = 0;            // sum of the advances in the range
};

namespace TextLayout {

// True for characters of scripts written without spaces (Chinese, Japanese, Korean): a line may
// break before or after any of them.
bool isCJK(char32_t c);
// Splits text at line feeds and, when maxWidth is above 0, wherever the next character would pass
// maxWidth: after the last space, else between CJK characters, else (one long word) right there.
// advances[i] is character i's advance. Spaces at a break are dropped; a text always has one line.
std::vector<TextLine> breakLines(const std::u32string& text, const std::vector<float>& advances,
                                 float maxWidth);
// The widest line.
float widestLine(const std::vector<TextLine>& lines);
// Offset of a line of lineWidth from the left of a box of boxWidth.
float alignOffset(TextAlignment alignment, float boxWidth, float lineWidth);
// Offset of a block of textHeight from the top of a box of boxHeight.
float alignOffset(VerticalTextAlignment alignment, float boxHeight, float textHeight);

}  // namespace TextLayout

}  // namespace stage
