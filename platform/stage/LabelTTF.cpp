// TrueType labels: layout with FreeType metrics, coverage rendered into a white RGBA texture.
#include "LabelTTF.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "FontFace.h"
#include "GLState.h"
#include "TextLayout.h"
#include "Utf8.h"

namespace stage {

namespace {

constexpr int kMaxTextureSide = 4096;  // beyond this GL ES drivers may refuse the texture

// A glyph placed in the label's texture: pen position in pixels from the top-left, y down.
struct PlacedGlyph {
    const Glyph* glyph;  // owned by the face's cache
    float x, baseline;   // pen position and baseline
};

// The label's texture size and where each glyph goes.
struct TextBox {
    int width = 0, height = 0;        // texture size in pixels
    std::vector<PlacedGlyph> glyphs;  // visible glyphs
};

int textureSide(float points) {
    return int(std::clamp(std::ceil(points), 0.0f, float(kMaxTextureSide)));
}

// Lays the text out in the face at the size, wrapped and aligned in the box.
TextBox layoutText(const std::string& utf8, FontFace* face, float size, const Size& box,
                   TextAlignment alignment, VerticalTextAlignment verticalAlignment) {
    TextBox result;
    if (!face || utf8.empty()) return result;
    std::u32string text = Utf8::decode(utf8);
    std::vector<const Glyph*> glyphs;
    std::vector<float> advances;
    for (char32_t c : text) {
        glyphs.push_back(&face->glyph(c, size));
        advances.push_back(glyphs.back()->advance);
    }
    FontMetrics metrics = face->metrics(size);
    std::vector<TextLine> lines = TextLayout::breakLines(text, advances, box.width);
    float textHeight = float(lines.size()) * metrics.lineHeight;
    float width = box.width > 0 ? box.width : TextLayout::widestLine(lines);
    float height = box.height > 0 ? box.height : textHeight;
    result.width = textureSide(width);
    result.height = textureSide(height);
    float top = std::round(TextLayout::alignOffset(verticalAlignment, float(result.height), textHeight));
    for (size_t l = 0; l < lines.size(); ++l) {
        const TextLine& line = lines[l];
        float pen = std::round(TextLayout::alignOffset(alignment, float(result.width), line.width));
        float baseline = top + float(l) * metrics.lineHeight + metrics.ascender;
        for (size_t i = line.begin; i < line.end; ++i) {
            if (!glyphs[i]->coverage.empty()) result.glyphs.push_back({glyphs[i], pen, baseline});
            pen += advances[i];
        }
    }
    return result;
}

// White pixels with the glyphs' coverage as alpha, rows top first; glyphs are clipped to the box.
std::vector<uint8_t> rasterize(const TextBox& box) {
    std::vector<uint8_t> rgba(size_t(box.width) * size_t(box.height) * 4, 255);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
    for (const PlacedGlyph& placed : box.glyphs) {
        const Glyph& g = *placed.glyph;
        int left = int(std::lround(placed.x)) + g.left, top = int(std::lround(placed.baseline)) - g.top;
        for (int y = std::max(0, -top); y < g.height && top + y < box.height; ++y) {
            for (int x = std::max(0, -left); x < g.width && left + x < box.width; ++x) {
                uint8_t& alpha = rgba[(size_t(top + y) * size_t(box.width) + size_t(left + x)) * 4 + 3];
                alpha = std::max(alpha, g.coverage[size_t(y) * size_t(g.width) + size_t(x)]);
            }
        }
    }
    return rgba;
}

}  // namespace

LabelTTF::LabelTTF() = default;

LabelTTF* LabelTTF::create() {
    return create("", "", 12);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextAlignment::Left);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment alignment,
                           VerticalTextAlignment verticalAlignment) {
    auto* label = new LabelTTF();
    if (!label->initWithString(text, fontName, fontSize, dimensions, alignment, verticalAlignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextAlignment alignment,
                              VerticalTextAlignment verticalAlignment) {
    if (!Sprite::init()) return false;
    text_ = text;
    fontName_ = fontName;
    face_ = FontFace::forName(fontName);
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    alignment_ = alignment;
    verticalAlignment_ = verticalAlignment;
    updateTexture();
    return true;
}

template <class T>
void LabelTTF::change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    updateTexture();
}

void LabelTTF::setString(const std::string& text) {
    change(text_, text);
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    face_ = FontFace::forName(fontName);
    updateTexture();
}

void LabelTTF::setFontSize(float fontSize) {
    change(fontSize_, fontSize);
}

void LabelTTF::setDimensions(const Size& dimensions) {
    change(dimensions_, dimensions);
}

void LabelTTF::setHorizontalAlignment(TextAlignment alignment) {
    change(alignment_, alignment);
}

void LabelTTF::setVerticalAlignment(VerticalTextAlignment alignment) {
    change(verticalAlignment_, alignment);
}

void LabelTTF::updateTexture() {
    Size size = renderTexture();
    // An empty text keeps the box as its size but shows nothing.
    Size content = size.width > 0 && size.height > 0 ? size : dimensions_;
    setTextureRect(Rect(Vec2(), size), false, content);
}

Size LabelTTF::renderTexture() {
    TextBox box = layoutText(text_, face_, fontSize_, dimensions_, alignment_, verticalAlignment_);
    if (box.width <= 0 || box.height <= 0) return Size();
    Texture2D* texture = getTexture();
    if (!texture) {
        texture = new Texture2D();
        setTexture(texture);
        texture->release();
    }
    // Without GL only the size is kept: the null view needs no pixels.
    if (GLState::hasContext()) {
        texture->initWithData(rasterize(box).data(), box.width, box.height);
    } else {
        texture->initWithData(nullptr, box.width, box.height);
    }
    return Size(float(box.width), float(box.height));
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& transform) {
    Texture2D* texture = getTexture();
    bool shown = getTextureRect().size.width > 0;
    if (shown && texture && texture->getName() == 0 && GLState::hasContext()) renderTexture();
    Sprite::draw(renderer, transform);
}

}  // namespace stage
