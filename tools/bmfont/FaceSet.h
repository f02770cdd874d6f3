// TrueType faces tried in order for each character, so a Latin face can borrow CJK glyphs from another.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "GlyphStyle.h"

namespace bmfont {

// One rendered glyph.
struct Glyph {
    Coverage coverage;  // anti-aliased coverage
    int left = 0;       // pen position to the coverage's left edge
    int top = 0;        // baseline to the coverage's top edge (up is positive)
    int advance = 0;    // pen movement after the glyph
};

class FaceSet {
public:
    FaceSet();
    ~FaceSet();
    FaceSet(const FaceSet&) = delete;
    FaceSet& operator=(const FaceSet&) = delete;

    // Opens `path` at `pixelSize`; the first face opened gives the line metrics. False when it cannot be
    // read.
    bool add(const std::string& path, int pixelSize);

    // Renders `c` from the first face that has it, thickened by `embolden` pixels; false when no face has it.
    bool render(char32_t c, int embolden, Glyph& glyph);

    // Line spacing and baseline height of the first face, in pixels.
    int lineHeight() const;
    int ascender() const;

private:
    FT_Library library_ = nullptr;  // FreeType instance
    std::vector<FT_Face> faces_;    // faces in the order they are tried
};

}  // namespace bmfont
