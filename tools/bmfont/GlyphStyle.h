// The look of a bitmap font: fill, outline and glow, and how a glyph's coverage becomes coloured pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bmfont {

// A straight-alpha colour.
struct Colour {
    uint8_t r = 255, g = 255, b = 255, a = 255;  // channels, 0-255
};

// Reads "#rrggbb" or "#rrggbbaa"; false when the text is neither.
bool parseColour(const std::string& text, Colour& colour);

// How every glyph of a font is drawn.
struct GlyphStyle {
    Colour fill;           // glyph body; white so labels can tint it
    int outline = 0;       // outline width in pixels (0: none)
    Colour outlineColour;  // outline colour
    int glow = 0;          // soft glow radius in pixels (0: none)
    Colour glowColour;     // glow colour; its alpha is the glow's strength
    // Pixels the effects reach beyond the glyph's coverage.
    int padding() const { return outline + glow; }
};

// A glyph's coverage, 0-255 a pixel.
struct Coverage {
    int width = 0, height = 0;   // size in pixels
    std::vector<uint8_t> alpha;  // row by row
};

// RGBA pixels of a glyph drawn in `style`: `coverage` grown by the style's padding on every side.
std::vector<uint8_t> drawGlyph(const Coverage& coverage, const GlyphStyle& style);

}  // namespace bmfont
