// FreeType glyph rendering for the bitmap-font tool.
#include "FaceSet.h"

#include FT_OUTLINE_H

#include <cmath>

namespace bmfont {

FaceSet::FaceSet() {
    FT_Init_FreeType(&library_);
}

FaceSet::~FaceSet() {
    // Faces go before the library that owns their memory; the other order would leave these calls
    // using freed faces.
    for (FT_Face face : faces_) FT_Done_Face(face);
    if (library_) FT_Done_FreeType(library_);
}

bool FaceSet::add(const std::string& path, int pixelSize) {
    FT_Face face = nullptr;
    if (!library_ || FT_New_Face(library_, path.c_str(), 0, &face) != 0) return false;
    // Width 0 means the same as the height. A face that refuses the size is closed here, so faces_
    // holds only sized faces.
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
        FT_Done_Face(face);
        return false;
    }
    faces_.push_back(face);
    return true;
}

bool FaceSet::render(char32_t c, int embolden, Glyph& glyph) {
    for (FT_Face face : faces_) {
        FT_UInt index = FT_Get_Char_Index(face, c);
        // Index 0 means the face lacks the character; that or a failed load moves on to the next
        // face.
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        // Outline units are 1/64 pixel, so an embolden of 2 passes 128. This must precede
        // rendering, which turns the outline into a bitmap.
        if (embolden > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_Embolden(&slot->outline, embolden * 64);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) continue;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.coverage.width = int(bitmap.width);
        glyph.coverage.height = int(bitmap.rows);
        glyph.coverage.alpha.resize(size_t(bitmap.width) * bitmap.rows);
        // Rows are copied singly because pitch, the bytes from one row to the next, may differ
        // from width.
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned x = 0; x < bitmap.width; ++x)
                glyph.coverage.alpha[size_t(row) * bitmap.width + x] =
                    bitmap.buffer[int(row) * bitmap.pitch + int(x)];
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        // Emboldening widens the glyph; the pen moves on by as much.
        glyph.advance = int(std::lround(slot->advance.x / 64.0)) + (embolden > 0 ? embolden : 0);
        return true;
    }
    return false;
}

int FaceSet::lineHeight() const {
    // Metrics are also in 1/64 pixel: a height of 2840 gives 44.375, rounded to 44.
    return faces_.empty() ? 0 : int(std::lround(faces_[0]->size->metrics.height / 64.0));
}

int FaceSet::ascender() const {
    return faces_.empty() ? 0 : int(std::lround(faces_[0]->size->metrics.ascender / 64.0));
}

}  // namespace bmfont
