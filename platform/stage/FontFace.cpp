// FreeType faces and their glyph caches. Faces live until the program ends: labels hold plain
// pointers to them and a font file is opened once.
#include "FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "FileUtils.h"

namespace stage {

namespace {

// Turns characters into coverage bitmaps with FreeType and keeps each result for reuse. forName
// picks a face from a font name and open keeps one face per path. glyph then renders a character
// on first request, borrowing from the fallback face when its own lacks it. A face has a single
// current size, so render and metrics both call setSize before reading anything from it.
constexpr const char* kDefaultFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFallbackFace = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

FT_Library library() {
    // Initialised once, on first use. If that fails the result stays null and open yields no
    // faces.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return lib;
}

// Sizes below one pixel render nothing useful; 26.6 fixed point as FreeType wants it.
long toSize26_6(float size) {
    // The unit is 1/64 pixel: 12.5 becomes 800, and 0.3 is raised to 1 and becomes 64.
    return std::lround(std::max(size, 1.0f) * 64);
}

bool hasExtension(const std::string& name) {
    size_t dot = name.rfind('.');
    // A dot inside a directory name does not count: "fonts.d/Title" has no extension,
    // "fonts.d/Title.ttf" has one.
    return dot != std::string::npos && name.find('/', dot) == std::string::npos;
}

// Copies a rendered FreeType bitmap (grey levels or one bit a pixel) as coverage.
void copyBitmap(const FT_Bitmap& bitmap, Glyph& glyph) {
    glyph.width = int(bitmap.width);
    glyph.height = int(bitmap.rows);
    glyph.coverage.assign(size_t(glyph.width) * size_t(glyph.height), 0);
    bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;  // colour bitmaps: drawn blank
    for (int y = 0; y < glyph.height; ++y) {
        // Rows are stepped by pitch rather than width, since FreeType may pad them.
        const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            // One-bit rows hold 8 pixels a byte, leftmost in the highest bit: pixel 10 is bit 5 of
            // byte 1. A set bit becomes full coverage, 255.
            uint8_t value = mono ? ((row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0) : row[x];
            glyph.coverage[size_t(y) * size_t(glyph.width) + size_t(x)] = value;
        }
    }
}

}  // namespace

FontFace::FontFace(FT_FaceRec_* face, std::string path) : face_(face), path_(std::move(path)) {}

FontFace::~FontFace() {
    // The constructor took over the FreeType face, so it is released here and nowhere else.
    FT_Done_Face(face_);
}

FontFace* FontFace::open(const std::string& path) {
    // A file that fails to open is remembered as null, so it is not tried on every label.
    static std::map<std::string, std::unique_ptr<FontFace>> faces;
    auto found = faces.find(path);
    if (found != faces.end()) return found->second.get();
    FT_Face face = nullptr;
    // The map entry is made before the file is tried, so each failure below leaves a null behind
    // to be found next time.
    std::unique_ptr<FontFace>& slot = faces[path];
    if (library() && FT_New_Face(library(), path.c_str(), 0, &face) == 0) {
        // Bitmap-only fonts are refused because glyphs are requested at arbitrary sizes.
        if (FT_IS_SCALABLE(face)) {
            slot.reset(new FontFace(face, path));
        } else {
            FT_Done_Face(face);
        }
    }
    return slot.get();
}

FontFace* FontFace::forName(const std::string& fontName) {
    FileUtils* files = FileUtils::shared();
    // "Title" has no extension, so only "Title.ttf" is looked up; a name that already has one is
    // tried as given first. An empty name, or one whose file is missing or unusable, gets the
    // default face.
    for (const std::string& name : {fontName, fontName + ".ttf"}) {
        if (fontName.empty() || !hasExtension(name) || !files->isFileExist(name)) continue;
        if (FontFace* face = open(files->fullPathForFilename(name))) return face;
    }
    return open(kDefaultFace);
}

FontFace* FontFace::fallback() {
    return open(kFallbackFace);
}

void FontFace::setSize(long size26_6) {
    if (size_ == size26_6) return;
    // At 72 dots per inch a point equals a pixel, and a width of 0 means the same as the height.
    FT_Set_Char_Size(face_, 0, size26_6, 72, 72);
    size_ = size26_6;
}

bool FontFace::has(char32_t c) const {
    // Index 0 stands for the font's missing-glyph shape.
    return FT_Get_Char_Index(face_, c) != 0;
}

Glyph FontFace::render(unsigned index, long size26_6) {
    setSize(size26_6);
    Glyph glyph;
    // A glyph that fails to load comes back as a default Glyph.
    if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER) != 0) return glyph;
    FT_GlyphSlot slot = face_->glyph;
    // The advance is in 1/64 pixel: 640 means 10 pixels.
    glyph.advance = float(slot->advance.x) / 64;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    copyBitmap(slot->bitmap, glyph);
    return glyph;
}

const Glyph& FontFace::glyph(char32_t c, float size) {
    long size26_6 = toSize26_6(size);
    // Size and character share one key, size in the upper 32 bits, so the same letter at two sizes
    // has two entries.
    uint64_t key = uint64_t(size26_6) << 32 | c;
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return found->second;
    Glyph& glyph = glyphs_[key];
    // Control characters stay in the cache as default glyphs and are never rendered.
    if (c < 0x20 || c == 0x7F) return glyph;
    FontFace* other = fallback();
    // When neither face has the character, this face renders its index 0, the missing-glyph shape.
    if (!has(c) && other && other != this && other->has(c)) {
        glyph = other->render(FT_Get_Char_Index(other->face_, c), size26_6);
    } else {
        glyph = render(FT_Get_Char_Index(face_, c), size26_6);
    }
    return glyph;
}

FontMetrics FontFace::metrics(float size) {
    setSize(toSize26_6(size));
    const FT_Size_Metrics& m = face_->size->metrics;
    // FreeType measures the descender upwards from the baseline, so it is normally negative.
    return FontMetrics{float(m.ascender) / 64, float(m.descender) / 64, float(m.height) / 64};
}

}  // namespace stage
