// A decoded picture (PNG or JPEG through stb_image) as top-down RGBA8 pixels, and PNG writing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stage {

class Image {
public:
    // Decodes PNG or JPEG bytes into RGBA; false (and an empty image) when undecodable.
    bool initWithBytes(const std::vector<uint8_t>& bytes);
    // Reads the file through FileUtils and decodes it; false when missing or undecodable.
    bool initWithFile(const std::string& path);
    // Reads width and height from a PNG or JPEG header without decoding; false when not an image.
    static bool readImageSize(const std::vector<uint8_t>& bytes, int& width, int& height);
    // Writes top-down RGBA pixels as a PNG file; false when it cannot be written.
    static bool savePng(const std::string& path, int width, int height, const uint8_t* rgba);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // width x height x 4 bytes, first row at the top.
    const std::vector<uint8_t>& getPixels() const { return pixels_; }

private:
    int width_ = 0, height_ = 0;   // in pixels
    std::vector<uint8_t> pixels_;  // RGBA rows, top first
};

}  // namespace stage
