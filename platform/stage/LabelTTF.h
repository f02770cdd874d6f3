// A text label drawn with a TrueType font: optional box with word wrap and alignment.
#pragma once

#include <string>

#include "Sprite.h"
#include "TextAlignment.h"

namespace stage {

class FontFace;

// The label is a sprite of a white texture whose alpha is the glyph coverage, so the node's
// colour and opacity tint it. Text is rendered when it (or the font, size, box or alignment)
// changes, never on a draw; after a context loss the next draw renders it again.
class LabelTTF : public Sprite {
public:
    LabelTTF();

    // An empty label in the default face at 12 points.
    static LabelTTF* create();
    // A label of UTF-8 text, sized to fit it. fontName: a font file in the assets ("x.ttf", or
    // "x" when "x.ttf" exists) or any other name, which gives the default face. The font is looked
    // up when the name is set.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    // A label in a box: lines wrap at the box width (0: no wrap) and the box height (0: fit the
    // text) clips; lines are aligned in the box.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextAlignment alignment,
                            VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top);
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextAlignment alignment,
                        VerticalTextAlignment verticalAlignment);

    // Changes the text; the same text again costs only the comparison.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    // Size in points (one point is one pixel).
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextAlignment alignment);
    TextAlignment getHorizontalAlignment() const { return alignment_; }
    void setVerticalAlignment(VerticalTextAlignment alignment);
    VerticalTextAlignment getVerticalAlignment() const { return verticalAlignment_; }

    // Renders the text again first when its texture belongs to a lost context.
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    // Sets a field that the texture depends on, rendering again when its value differs.
    template <class T>
    void change(T& field, const T& value);
    // Lays the text out, renders it into the texture and sizes the label to it.
    void updateTexture();
    // Renders the laid-out text into the texture; answers its size in pixels.
    Size renderTexture();

    std::string text_;                               // UTF-8 text shown
    std::string fontName_;                           // as given: a file name or a face name
    FontFace* face_ = nullptr;                       // what fontName_ stood for when it was set
    float fontSize_ = 12;                            // in points
    Size dimensions_;                                // box; 0 width: no wrap, 0 height: fit the lines
    TextAlignment alignment_ = TextAlignment::Left;  // lines in the box
    VerticalTextAlignment verticalAlignment_ = VerticalTextAlignment::Top;  // block in the box
};

}  // namespace stage
