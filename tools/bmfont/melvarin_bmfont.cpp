// Makes one bitmap font (BMFont text format NAME.fnt and its page NAME_0.png) from TrueType faces, as the
// font list (bmfonts.json) describes it: faces, pixel size, look and the file of characters it must hold.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "FaceSet.h"
#include "GlyphStyle.h"
#include "PageLayout.h"

namespace {

// Space left between glyphs on the page.
const int kSpacing = 1;
const int kMaxPageSide = 4096;
// Widest outline, glow or emboldening in pixels.
const int kMaxEffect = 32;

// One font as the list describes it.
struct FontSpec {
    std::vector<std::string> faces;  // TrueType files, tried in order per character
    int size = 38;                   // pixel size (em height)
    int embolden = 0;                // extra stroke thickness in pixels
    bmfont::GlyphStyle style;        // fill, outline, glow
    std::vector<std::string> charsFiles;  // UTF-8 texts whose characters the font holds
};

// A glyph's character and metrics; its pixels and place are the page picture of the same index.
struct FontGlyph {
    char32_t id = 0;      // character
    bmfont::Glyph glyph;  // metrics from the face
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
    bool coloursOk = false;
    try {
        spec.faces = entry.at("faces").get<std::vector<std::string>>();
        spec.size = entry.value("size", 38);
        spec.embolden = entry.value("embolden", 0);
        spec.style.outline = entry.value("outline", 0);
        spec.style.glow = entry.value("glow", 0);
        // "chars" names one text or a list of them (the localisation files, for captions).
        size_t slash = listPath.rfind('/');
        std::string folder = slash == std::string::npos ? "" : listPath.substr(0, slash + 1);
        const nlohmann::json& chars = entry.at("chars");
        for (const std::string& file : chars.is_array() ? chars.get<std::vector<std::string>>()
                                                        : std::vector<std::string>{chars.get<std::string>()})
            spec.charsFiles.push_back(folder + file);
        coloursOk = readColour(entry, "fill", spec.style.fill) &&
                    readColour(entry, "outlineColour", spec.style.outlineColour) &&
                    readColour(entry, "glowColour", spec.style.glowColour);
    } catch (const nlohmann::json::exception& error) {
        return fail(name + ": " + error.what());
    }
    if (!coloursOk) return fail(name + ": colours are written #rrggbb or #rrggbbaa");
    auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    if (spec.faces.empty() || !within(spec.size, 4, 256) || !within(spec.embolden, 0, kMaxEffect) ||
        !within(spec.style.outline, 0, kMaxEffect) || !within(spec.style.glow, 0, kMaxEffect))
        return fail(name + ": needs faces, a size of 4-256 and effects of 0-" + std::to_string(kMaxEffect));
    return true;
}

bool writeDescription(const std::vector<FontGlyph>& glyphs, const std::vector<page::PagePicture>& pictures,
                      const FontSpec& spec, const bmfont::FaceSet& faces, int side, const std::string& name,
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
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const FontGlyph& g = glyphs[i];
        const page::PagePicture& p = pictures[i];
        text << "char id=" << uint32_t(g.id) << " x=" << p.x << " y=" << p.y << " width=" << p.width
             << " height=" << p.height << " xoffset=" << g.glyph.left - pad
             << " yoffset=" << faces.ascender() - g.glyph.top - pad << " xadvance=" << g.glyph.advance
             << " page=0 chnl=15\n";
    }
    std::ofstream out(path);
    out << text.str();
    return bool(out.flush());
}

// Renders every character of the spec; false (naming it) when no face holds one.
bool drawAll(const FontSpec& spec, bmfont::FaceSet& faces, std::vector<FontGlyph>& glyphs,
             std::vector<page::PagePicture>& pictures) {
    std::string text;
    for (const std::string& file : spec.charsFiles) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return fail("cannot read " + file);
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int pad = spec.style.padding();
    for (char32_t c : decodeCharacters(text)) {
        FontGlyph glyph{c, {}};
        if (!faces.render(c, spec.embolden, glyph.glyph))
            return fail("no face has U+" + std::to_string(uint32_t(c)));
        const bmfont::Coverage& coverage = glyph.glyph.coverage;
        pictures.push_back(
            {coverage.width + 2 * pad, coverage.height + 2 * pad, bmfont::drawGlyph(coverage, spec.style)});
        glyphs.push_back(std::move(glyph));
    }
    return true;
}

bool makeFont(const std::string& listPath, const std::string& name, const std::string& outDir) {
    FontSpec spec;
    if (!readSpec(listPath, name, spec)) return false;
    bmfont::FaceSet faces;
    for (const std::string& face : spec.faces)
        if (!faces.add(face, spec.size)) return fail("cannot open the face " + face);
    std::vector<FontGlyph> glyphs;
    std::vector<page::PagePicture> pictures;
    if (!drawAll(spec, faces, glyphs, pictures)) return false;
    int side = page::packPage(pictures, kSpacing, kMaxPageSide);
    if (side == 0) return fail(name + ": the glyphs do not fit on one page");
    std::string base = outDir + "/" + name;
    if (!page::writePage(pictures, side, base + "_0.png") ||
        !writeDescription(glyphs, pictures, spec, faces, side, name, base + ".fnt"))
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
