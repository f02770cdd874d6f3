// A nine-patch sprite: a picture cut into 3 x 3 parts that stretches to any size and keeps its corners.
#pragma once

#include <string>

#include "Node.h"
#include "Renderer.h"
#include "Texture2D.h"

namespace stage {

// The cap insets name the centre part; the corners keep their pixel size, the edges stretch
// along one axis and the centre along both. When the size is smaller than the corners, they shrink
// to fit. Colour and opacity tint every part.
class Scale9Sprite : public Node {
public:
    Scale9Sprite();

    // A nine-patch of a picture file with the centre third as its centre part; null when missing.
    static Scale9Sprite* create(const std::string& file);
    // The same with the centre part given in pixels from the picture's top-left.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets);
    bool initWithFile(const std::string& file, const Rect& capInsets);

    // The size to stretch to (the picture's size at first); it is the content size.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    // The centre part; an empty rectangle stands for the centre third. Kept inside the picture.
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    Texture2D* getTexture() const { return texture_.get(); }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    RefPtr<Texture2D> texture_;  // the picture
    Rect capInsets_;             // centre part, pixels from the top-left
};

}  // namespace stage
