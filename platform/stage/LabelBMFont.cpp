// Bitmap-font labels: glyph rectangles from the font, laid out in lines, drawn as quads.
#include "LabelBMFont.h"

#include <algorithm>

#include "TextLayout.h"
#include "TextureCache.h"
#include "TexturedQuad.h"
#include "Utf8.h"

namespace stage {

// Turns UTF-8 text into placed glyph quads of a bitmap font. Initialising loads the font and a
// texture for each of its pages, and must succeed before a layout can run. A new text, width or
// alignment then rebuilds the glyph list, the text bounds and the content size together, so
// drawing only has to walk the finished list.
LabelBMFont::LabelBMFont() {
    anchor_ = Vec2(0.5f, 0.5f);
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment) {
    auto* label = new LabelBMFont();
    if (!label->initWithString(text, fntFile, width, alignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment) {
    font_ = BMFontConfiguration::forFile(fntFile);
    if (!font_) return false;
    pages_.clear();
    for (const std::string& page : font_->getPages()) {
        Texture2D* texture = TextureCache::shared()->addImage(page);
        if (!texture) return false;
        // Kept in the font's page order, because draw uses a glyph's page number as an index into
        // this list.
        pages_.emplace_back(texture);
    }
    text_ = text;
    width_ = width;
    alignment_ = alignment;
    layout();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelBMFont::setWidth(float width) {
    width_ = width;
    layout();
}

void LabelBMFont::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    layout();
}

void LabelBMFont::layout() {
    glyphs_.clear();
    std::u32string text = Utf8::decode(text_);
    std::vector<const BMFontChar*> chars;
    std::vector<float> advances;
    for (size_t i = 0; i < text.size(); ++i) {
        // Line breaks and characters without a glyph still get an entry, so chars and advances
        // stay index for index with the decoded text.
        const BMFontChar* glyph = text[i] == U'\n' ? nullptr : font_->charFor(text[i]);
        chars.push_back(glyph);
        float kerning = i > 0 && glyph ? font_->kerning(text[i - 1], text[i]) : 0;
        advances.push_back(glyph ? glyph->xAdvance + kerning : 0);
    }
    std::vector<TextLine> lines = TextLayout::breakLines(text, advances, width_);
    float lineHeight = font_->getLineHeight();
    float width = width_ > 0 ? width_ : TextLayout::widestLine(lines);
    float height = text.empty() ? 0 : float(lines.size()) * lineHeight;
    // The edges start crossed over, so the first line's minimum and maximum pull them onto real
    // values.
    float left = width;
    float right = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        float pen = TextLayout::alignOffset(alignment_, width, lines[l].width);
        left = std::min(left, pen);
        right = std::max(right, pen + lines[l].width);
        // Y grows upwards: three lines of height 20 have their tops at 60, 40 and 20.
        float lineTop = height - float(l) * lineHeight;
        for (size_t i = lines[l].begin; i < lines[l].end; ++i) {
            const BMFontChar* glyph = chars[i];
            // A glyph with an empty rectangle gets no quad, but the pen below still moves past it.
            if (glyph && glyph->rect.size.width > 0 && glyph->rect.size.height > 0) {
                float top = lineTop - glyph->yOffset;
                Rect local(pen + glyph->xOffset, top - glyph->rect.size.height, glyph->rect.size.width,
                           glyph->rect.size.height);
                glyphs_.push_back({local, glyph->rect, glyph->page});
            }
            pen += advances[i];
        }
    }
    // The bounds hug the lines while the content size keeps the wrap width: with width 200, a line
    // of 80 starting at 60 gives bounds from 60 to 140.
    textBounds_ = text.empty() ? Rect() : Rect(left, 0, right - left, height);
    setContentSize(Size(width, height));
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& transform) {
    Color4B color{color_.r, color_.g, color_.b, opacity_};
    for (const PlacedGlyph& glyph : glyphs_) {
        Texture2D* page = pages_[size_t(glyph.page)].get();
        renderer.drawQuad(makeTexturedQuad(transform, glyph.local, glyph.pixels, *page, color), page);
    }
}

}  // namespace stage
