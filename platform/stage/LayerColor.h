// A layer filled with one colour: one untextured quad of its content size.
#pragma once

#include "Layer.h"
#include "Renderer.h"

namespace stage {

// The fill colour is the node's colour and opacity.
class LayerColor : public Layer {
public:
    // A layer of the given colour (alpha becomes the opacity) and size.
    static LayerColor* create(const Color4B& color, float width, float height);
    // A layer of the given colour, window-sized.
    static LayerColor* create(const Color4B& color);
    // Transparent black, window-sized.
    bool init() override;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    // Resize the filled rectangle (the content size).
    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // One untextured quad over the content size.
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    LayerColor() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    BlendFunc blend_;  // default alpha blending
};

}  // namespace stage
