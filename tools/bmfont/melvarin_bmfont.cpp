// Makes one bitmap font (BMFont text format NAME.fnt and its page NAME_0.png) from TrueType faces, as the
// font list (bmfonts.json) describes it: faces, pixel size, look and the file of characters it must hold.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "FaceSet.h"
#include "GlyphStyle.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace {

// Space left between glyphs on the page.
const int kSpacing = 1;
const int kMaxPageSide = 4096;

// One font as the list describes it.
struct FontSpec {
    std::vector<std::string> faces;  // TrueType files, tried in order per character
    int size = 38;                   // pixel size (em height)
    int embolden = 0;                // extra stroke thickness in pixels
    bmfont::GlyphStyle style;        // fill, outline, glow
    std::string charsFile;           // UTF-8 text of every character the font holds
};

// A glyph drawn and waiting for its place on the page.
struct PlacedGlyph {
    char32_t id = 0;            // character
    bmfont::Glyph glyph;        // metrics from the face
    std::vector<uint8_t> rgba;  // drawn pixels, coverage + padding on each side
    int width = 0, height = 0;  // size of `rgba`
    int x = 0, y = 0;           // place on the page
};

bool fail(const std::string& message) {
    std::fprintf(stderr, "melvarin_bmfont: %s\n", message.c_str());
    return false;
}

// The characters of UTF-8 `text`, each once, in code order; controls (line breaks) left out.
std::vector<char32_t> decodeCharacters(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = text[i];
        int extra = lead < 0x80 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : -1;
        char32_t c = extra == 0 ? lead : extra == 1 ? lead & 0x1f : extra == 2 ? lead & 0x0f : lead & 0x07;
        bool valid = extra >= 0 && i + extra < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            unsigned char next = text[i + k];
            valid = (next & 0xc0) == 0x80;
            c = c << 6 | (next & 0x3f);
        }
        i += valid ? extra + 1 : 1;
        if (valid && c >= 0x20 && c != 0xfeff) out.push_back(c);
    }
    out.push_back(U' ');
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool readColour(const nlohmann::json& entry, const char* key, bmfont::Colour& colour) {
    return !entry.contains(key) || bmfont::parseColour(entry[key].get<std::string>(), colour);
}

// Reads font `name` from the list at `listPath`; chars files are relative to the list's folder.
bool readSpec(const std::string& listPath, const std::string& name, FontSpec& spec) {
    std::ifstream in(listPath);
    nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (list.is_discarded() || !list.contains("fonts") || !list["fonts"].contains(name))
        return fail(listPath + " has no font \"" + name + "\"");
    const nlohmann::json& entry = list["fonts"][name];
    try {
        spec.faces = entry.at("faces").get<std::vector<std::string>>();
        spec.size = entry.value("size", 38);
        spec.embolden = entry.value("embolden", 0);
        spec.style.outline = entry.value("outline", 0);
        spec.style.glow = entry.value("glow", 0);
        size_t slash = listPath.rfind('/');
        spec.charsFile = (slash == std::string::npos ? "" : listPath.substr(0, slash + 1)) +
                         entry.at("chars").get<std::string>();
    } catch (const nlohmann::json::exception& error) {
        return fail(name + ": " + error.what());
    }
    if (!readColour(entry, "fill", spec.style.fill) ||
        !readColour(entry, "outlineColour", spec.style.outlineColour) ||
        !readColour(entry, "glowColour", spec.style.glowColour))
        return fail(name + ": colours are written #rrggbb or #rrggbbaa");
    if (spec.faces.empty() || spec.size < 4 || spec.size > 256 || spec.style.outline < 0 ||
        spec.style.glow < 0)
        return fail(name + ": needs faces, a size of 4-256 and non-negative effects");
    return true;
}

// Places the glyphs on the smallest square power-of-two page they fit; 0 when none up to kMaxPageSide does.
int packPage(std::vector<PlacedGlyph>& glyphs) {
    for (int side = 64; side <= kMaxPageSide; side *= 2) {
        std::vector<stbrp_rect> rects(glyphs.size());
        for (size_t i = 0; i < glyphs.size(); ++i)
            rects[i] = {int(i), glyphs[i].width + kSpacing, glyphs[i].height + kSpacing, 0, 0, 0};
        std::vector<stbrp_node> nodes(side);
        stbrp_context context;
        stbrp_init_target(&context, side, side, nodes.data(), int(nodes.size()));
        if (!stbrp_pack_rects(&context, rects.data(), int(rects.size()))) continue;
        for (const stbrp_rect& rect : rects) glyphs[rect.id].x = rect.x, glyphs[rect.id].y = rect.y;
        return side;
    }
    return 0;
}

bool writePage(const std::vector<PlacedGlyph>& glyphs, int side, const std::string& path) {
    std::vector<uint8_t> page(size_t(side) * side * 4, 0);
    for (const PlacedGlyph& g : glyphs)
        for (int row = 0; row < g.height; ++row)
            std::copy_n(&g.rgba[size_t(row) * g.width * 4], g.width * 4,
                        &page[(size_t(g.y + row) * side + g.x) * 4]);
    return stbi_write_png(path.c_str(), side, side, 4, page.data(), side * 4) != 0;
}

bool writeDescription(const std::vector<PlacedGlyph>& glyphs, const FontSpec& spec,
                      const bmfont::FaceSet& faces, int side, const std::string& name,
                      const std::string& path) {
    int pad = spec.style.padding();
    std::ostringstream text;
    text << "info face=\"" << name << "\" size=" << spec.size << " bold=" << (spec.embolden > 0)
         << " italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=" << pad << ',' << pad << ','
         << pad << ',' << pad << " spacing=" << kSpacing << ',' << kSpacing << "\n";
    text << "common lineHeight=" << faces.lineHeight() << " base=" << faces.ascender() << " scaleW=" << side
         << " scaleH=" << side << " pages=1 packed=0\n";
    text << "page id=0 file=\"" << name << "_0.png\"\n";
    text << "chars count=" << glyphs.size() << "\n";
    for (const PlacedGlyph& g : glyphs)
        text << "char id=" << uint32_t(g.id) << " x=" << g.x << " y=" << g.y << " width=" << g.width
             << " height=" << g.height << " xoffset=" << g.glyph.left - pad
             << " yoffset=" << faces.ascender() - g.glyph.top - pad << " xadvance=" << g.glyph.advance
             << " page=0 chnl=15\n";
    std::ofstream out(path);
    out << text.str();
    return bool(out.flush());
}

// Renders every character of the spec; false (naming it) when no face holds one.
bool drawAll(const FontSpec& spec, bmfont::FaceSet& faces, std::vector<PlacedGlyph>& glyphs) {
    std::ifstream in(spec.charsFile, std::ios::binary);
    if (!in) return fail("cannot read " + spec.charsFile);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (char32_t c : decodeCharacters(text)) {
        PlacedGlyph placed;
        placed.id = c;
        if (!faces.render(c, spec.embolden, placed.glyph))
            return fail("no face has U+" + std::to_string(uint32_t(c)));
        placed.rgba = bmfont::drawGlyph(placed.glyph.coverage, spec.style);
        placed.width = placed.glyph.coverage.width + 2 * spec.style.padding();
        placed.height = placed.glyph.coverage.height + 2 * spec.style.padding();
        glyphs.push_back(std::move(placed));
    }
    return true;
}

bool makeFont(const std::string& listPath, const std::string& name, const std::string& outDir) {
    FontSpec spec;
    if (!readSpec(listPath, name, spec)) return false;
    bmfont::FaceSet faces;
    for (const std::string& face : spec.faces)
        if (!faces.add(face, spec.size)) return fail("cannot open the face " + face);
    std::vector<PlacedGlyph> glyphs;
    if (!drawAll(spec, faces, glyphs)) return false;
    int side = packPage(glyphs);
    if (side == 0) return fail(name + ": the glyphs do not fit on one page");
    std::string base = outDir + "/" + name;
    if (!writePage(glyphs, side, base + "_0.png") ||
        !writeDescription(glyphs, spec, faces, side, name, base + ".fnt"))
        return fail("cannot write " + base + ".fnt/_0.png");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs(
            "usage: melvarin_bmfont FONTS.json NAME OUTDIR\n  writes OUTDIR/NAME.fnt and OUTDIR/NAME_0.png\n",
            stderr);
        return 2;
    }
    return makeFont(argv[1], argv[2], argv[3]) ? 0 : 1;
}
