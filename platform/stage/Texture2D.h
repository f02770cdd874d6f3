// A picture on the GPU (or, without GL, just its size) that sprites draw from.
#pragma once

#include <cstdint>
#include <string>

#include "Geometry.h"
#include "Ref.h"

namespace stage {

class Image;

class Texture2D : public Ref {
public:
    Texture2D() = default;
    ~Texture2D() override;

    // Uploads the image's pixels (without a GL context only its size is kept).
    bool initWithImage(const Image& image);
    // Uploads top-down RGBA pixels of the given size (null pixels: size only, or an empty GL texture).
    bool initWithData(const uint8_t* rgba, int width, int height);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Size in points (one point is one pixel).
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    // GL texture name; 0 without a GL context or when it was uploaded into a context now gone.
    uint32_t getName() const;
    // Linear filtering (the default): smooth when scaled.
    void setAntiAliasTexParameters();
    // Nearest filtering: crisp pixels.
    void setAliasTexParameters();

private:
    void setFilter(int filter);

    int width_ = 0, height_ = 0;  // in pixels
    uint32_t name_ = 0;           // GL texture, 0 when none
    unsigned generation_ = 0;     // GL context generation name_ belongs to
    bool antiAlias_ = true;       // filter kept across a re-upload
};

}  // namespace stage
