// A bitmap font read from a BMFont text file (.fnt): line metrics, pages, glyph rectangles, kerning.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "Geometry.h"
#include "Ref.h"

namespace stage {

// Where one character lies on its page and how it is placed.
struct BMFontChar {
    Rect rect;           // on the page, pixels from its top-left
    float xOffset = 0;   // from the pen to the glyph's left edge
    float yOffset = 0;   // from the line's top down to the glyph's top edge
    float xAdvance = 0;  // pen advance
    int page = 0;        // index into the pages
};

class BMFontConfiguration : public Ref {
public:
    // The parsed font of a .fnt file (found through the search paths), read once and then shared;
    // null when the file is missing or malformed.
    static BMFontConfiguration* forFile(const std::string& fntFile);
    // Forgets every parsed font (the next forFile reads the file again).
    static void purgeCache();
    // Parses the text of a .fnt file; pages are named relative to baseDir. False when malformed:
    // no "common" line with a line height above 0 and at least one page, a page missing or out
    // of range, a number that is not one, a negative glyph size, a glyph on a page that is not there.
    bool initWithText(const std::string& text, const std::string& baseDir);

    // Baseline-to-baseline distance in pixels.
    float getLineHeight() const { return lineHeight_; }
    // The line's top to the baseline.
    float getBase() const { return base_; }
    // Full paths of the page pictures, by page index.
    const std::vector<std::string>& getPages() const { return pages_; }
    // The character's glyph, or null when the font has none.
    const BMFontChar* charFor(char32_t c) const;
    // Extra advance between two characters (0 when none is given).
    float kerning(char32_t first, char32_t second) const;

private:
    bool parseLine(const std::string& tag, const std::map<std::string, std::string>& fields,
                   const std::string& baseDir);

    float lineHeight_ = 0, base_ = 0;                 // in pixels
    std::vector<std::string> pages_;                  // full paths by page index
    std::unordered_map<char32_t, BMFontChar> chars_;  // by character
    std::unordered_map<uint64_t, float> kernings_;    // (first << 32 | second) -> amount
};

}  // namespace stage
