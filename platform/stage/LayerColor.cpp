// The colour layer.
#include "LayerColor.h"

#include "Director.h"

namespace stage {

// Fills a rectangle through state the node already has: init splits the colour into node colour
// and opacity and stores the size as content size, and draw reads them back. The shorter init
// overloads fill in transparent black and the window size and end in the three-argument one, which
// calls Layer::init.
LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>(color, width, height);
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createAutoreleased<LayerColor>(color);
}

bool LayerColor::init() {
    return init(Color4B{0, 0, 0, 0});
}

bool LayerColor::init(const Color4B& color) {
    Size win = Director::shared()->getWinSize();
    return init(color, win.width, win.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    // Must follow Layer::init, which sets the content size to the window's and would overwrite
    // this one.
    setContentSize({width, height});
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize({width, contentSize_.height});
}

void LayerColor::changeHeight(float height) {
    setContentSize({contentSize_.width, height});
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize({width, height});
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    float w = contentSize_.width, h = contentSize_.height;
    Color4B color{color_.r, color_.g, color_.b, opacity_};
    auto corner = [&](float x, float y) {
        Vec2 p = transform.apply({x, y});
        // Corners are transformed here, so the quad already carries the node's placement; the
        // texture coordinates stay 0 because no texture is passed.
        return Vertex{p.x, p.y, color, 0, 0};
    };
    Quad quad{corner(0, 0), corner(w, 0), corner(0, h), corner(w, h)};
    renderer.drawQuad(quad, nullptr, blend_);
}

}  // namespace stage
