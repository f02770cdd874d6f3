// Picture decoding and PNG writing through stb_image and stb_image_write.
#include "Image.h"

#include "FileUtils.h"

// The stb headers are third-party code: their warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace stage {

// Decodes PNG or JPEG bytes into four-channel pixels and writes such pixels out as PNG. Loading a
// file ends in the byte decoder, so both ways share its reset and its failure result, while the
// size probe and the writer are static and touch no image state.
bool Image::initWithBytes(const std::vector<uint8_t>& bytes) {
    width_ = height_ = 0;
    pixels_.clear();
    // stb_image takes the length as an int, so the cast below needs this limit.
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return false;
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!data) return false;
    // The cast makes the product a size_t; the 4 matches the channels requested above, whatever
    // the file itself holds.
    pixels_.assign(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    width_ = w;
    height_ = h;
    return true;
}

bool Image::initWithFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    FileUtils::shared()->readFile(path, bytes);  // an unreadable file leaves bytes empty
    return initWithBytes(bytes);
}

bool Image::readImageSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return false;
    int channels = 0;
    return stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels) == 1 &&
           width > 0 && height > 0;
}

bool Image::savePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return false;
    // The last argument is the row stride, so rows must be unpadded: 100 pixels take 400 bytes.
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

}  // namespace stage
