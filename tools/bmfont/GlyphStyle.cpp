// Glyph effects: the outline is the coverage dilated, the glow a blurred copy of the outline, composited
// glow, then outline, then fill.
#include "GlyphStyle.h"

#include <algorithm>

namespace bmfont {

namespace {

// A single-channel layer of floats, 0-1.
struct Layer {
    int width = 0, height = 0;  // size in pixels
    std::vector<float> value;   // row by row
    // The value at (x, y); 0 outside the layer.
    float at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.f : value[size_t(y) * width + x];
    }
};

// The coverage placed in a larger layer with `pad` empty pixels around it.
Layer padded(const Coverage& coverage, int pad) {
    Layer layer{coverage.width + 2 * pad, coverage.height + 2 * pad, {}};
    layer.value.assign(size_t(layer.width) * layer.height, 0.f);
    for (int y = 0; y < coverage.height; ++y)
        for (int x = 0; x < coverage.width; ++x)
            layer.value[size_t(y + pad) * layer.width + x + pad] =
                coverage.alpha[size_t(y) * coverage.width + x] / 255.f;
    return layer;
}

// Each pixel takes the largest value within a disc of `radius`.
Layer dilate(const Layer& in, int radius) {
    Layer out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            float best = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                    if (dx * dx + dy * dy <= radius * radius) best = std::max(best, in.at(x + dx, y + dy));
            out.value[size_t(y) * in.width + x] = best;
        }
    return out;
}

// One box-blur pass of `radius` along x (horizontal) or y.
Layer boxBlur(const Layer& in, int radius, bool horizontal) {
    Layer out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            float sum = 0;
            for (int d = -radius; d <= radius; ++d) sum += horizontal ? in.at(x + d, y) : in.at(x, y + d);
            out.value[size_t(y) * in.width + x] = sum / float(2 * radius + 1);
        }
    return out;
}

// Two box blurs each way: close enough to a Gaussian for a glow.
Layer blur(Layer layer, int radius) {
    int half = std::max(1, radius / 2);
    for (int pass = 0; pass < 2; ++pass) layer = boxBlur(boxBlur(layer, half, true), half, false);
    return layer;
}

// Lays `colour` with coverage `amount` over the straight-alpha pixel `px`.
void over(uint8_t* px, const Colour& colour, float amount) {
    float a = amount * colour.a / 255.f, below = px[3] / 255.f;
    float outA = a + below * (1 - a);
    if (outA <= 0) return;
    const uint8_t channels[3] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c) px[c] = uint8_t((channels[c] * a + px[c] * below * (1 - a)) / outA + 0.5f);
    px[3] = uint8_t(outA * 255 + 0.5f);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool parseColour(const std::string& text, Colour& colour) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    uint8_t channels[4] = {0, 0, 0, 255};
    for (size_t i = 1; i < text.size(); i += 2) {
        int high = hexDigit(text[i]), low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        channels[i / 2] = uint8_t(high * 16 + low);
    }
    colour = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::vector<uint8_t> drawGlyph(const Coverage& coverage, const GlyphStyle& style) {
    Layer fill = padded(coverage, style.padding());
    Layer outline = style.outline > 0 ? dilate(fill, style.outline) : fill;
    std::vector<uint8_t> rgba(fill.value.size() * 4, 0);
    if (style.glow > 0) {
        Layer glow = blur(outline, style.glow);
        for (size_t i = 0; i < glow.value.size(); ++i) over(&rgba[i * 4], style.glowColour, glow.value[i]);
    }
    for (size_t i = 0; i < fill.value.size(); ++i) {
        if (style.outline > 0) over(&rgba[i * 4], style.outlineColour, outline.value[i]);
        over(&rgba[i * 4], style.fill, fill.value[i]);
    }
    return rgba;
}

}  // namespace bmfont
