// TrueType faces opened once per file, with their rendered glyphs cached per size; characters a
// face lacks come from the CJK fallback face.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;

namespace stage {

// One rendered character.
struct Glyph {
    float advance = 0;              // pen advance in pixels
    int left = 0, top = 0;          // bitmap's top-left corner: right of the pen, above the baseline
    int width = 0, height = 0;      // bitmap size in pixels
    std::vector<uint8_t> coverage;  // width x height alpha values, rows top first
};

// Vertical measures of a face at one size, in pixels.
struct FontMetrics {
    float ascender = 0;    // baseline to the top of the tallest glyphs
    float descender = 0;   // baseline to the bottom of the lowest glyphs (negative)
    float lineHeight = 0;  // baseline to baseline
};

class FontFace {
public:
    // The face a label's font name stands for: the font file of that name in the assets (also
    // tried with ".ttf" added), else the default face; null only when the default face is missing.
    static FontFace* forName(const std::string& fontName);
    // The face that supplies the glyphs others lack (Chinese); null when it is not installed.
    static FontFace* fallback();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The character at a size in pixels: from this face, else from the fallback, else this face's
    // empty-box glyph. Control characters are empty with no advance.
    const Glyph& glyph(char32_t c, float size);
    // Ascender, descender and line height at a size in pixels.
    FontMetrics metrics(float size);
    // The font file the face was opened from.
    const std::string& path() const { return path_; }

private:
    explicit FontFace(FT_FaceRec_* face, std::string path);
    // Opens a face of a file once (later calls answer the same face); null when it cannot be opened.
    static FontFace* open(const std::string& path);
    // Sets the face's size unless it is set already.
    void setSize(long size26_6);
    // Renders the glyph of a glyph index at a size; index 0 is the face's missing-glyph box.
    Glyph render(unsigned index, long size26_6);
    // True when this face has a glyph for the character.
    bool has(char32_t c) const;

    FT_FaceRec_* face_;                           // the FreeType face, owned
    std::string path_;                            // file it was opened from
    long size_ = 0;                               // size currently set, 26.6 pixels
    std::unordered_map<uint64_t, Glyph> glyphs_;  // (size << 32 | character) -> glyph
};

}  // namespace stage
