// A text label drawn from a bitmap font (.fnt and its page pictures): wrap width, alignment.
#pragma once

#include <string>
#include <vector>

#include "BMFontConfiguration.h"
#include "Node.h"
#include "TextAlignment.h"
#include "Texture2D.h"

namespace stage {

// Draws one quad per glyph from the font's pages, tinted by the node's colour and opacity.
// Characters the font lacks are left out.
class LabelBMFont : public Node {
public:
    LabelBMFont();

    // A label of UTF-8 text in the font of a .fnt file; width above 0 wraps the lines at that
    // width and aligns them in it. Null when the font is missing or malformed or a page picture
    // cannot be loaded.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                               TextAlignment alignment = TextAlignment::Left);
    bool initWithString(const std::string& text, const std::string& fntFile, float width,
                        TextAlignment alignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // The wrap width (0: lines break only at line feeds).
    void setWidth(float width);
    float getWidth() const { return width_; }
    void setAlignment(TextAlignment alignment);
    TextAlignment getAlignment() const { return alignment_; }
    // Where the laid-out lines lie in node space: the aligned lines' span by their height. Narrower
    // than the content size when the text is shorter than the wrap width.
    const Rect& getTextBounds() const { return textBounds_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    // One glyph of the laid-out text.
    struct PlacedGlyph {
        Rect local;   // where it is drawn, node space
        Rect pixels;  // what it shows, pixels of its page from the top-left
        int page;     // index into pages_
    };
    // Places the glyphs and sets the content size: the wrap width (or the widest line) by the lines.
    void layout();

    RefPtr<BMFontConfiguration> font_;               // shared parsed font
    std::vector<RefPtr<Texture2D>> pages_;           // the font's page textures, by index
    std::vector<PlacedGlyph> glyphs_;                // what draw shows
    Rect textBounds_;                                // the lines' extent, node space
    std::string text_;                               // UTF-8 text
    float width_ = 0;                                // wrap width, 0 for none
    TextAlignment alignment_ = TextAlignment::Left;  // lines in the width
};

}  // namespace stage
