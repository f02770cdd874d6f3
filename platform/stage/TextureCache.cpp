// The texture cache: one texture per picture file, keyed by its full path.
#include "TextureCache.h"

#include <vector>

#include "FileUtils.h"
#include "GLState.h"
#include "Image.h"

namespace stage {

namespace {

// Fills a texture from picture bytes: decoded pixels with GL, else the header's size alone.
bool loadTexture(Texture2D* texture, const std::vector<uint8_t>& bytes) {
    if (!GLState::hasContext()) {
        int width = 0, height = 0;
        return Image::readImageSize(bytes, width, height) && texture->initWithData(nullptr, width, height);
    }
    Image image;
    return image.initWithBytes(bytes) && texture->initWithImage(image);
}

}  // namespace

TextureCache* TextureCache::shared() {
    static TextureCache cache;
    return &cache;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string full = FileUtils::shared()->fullPathForFilename(path);
    if (Texture2D* cached = textureForKey(full)) return cached;
    std::vector<uint8_t> bytes;
    if (!FileUtils::shared()->readFile(full, bytes)) return nullptr;
    auto* texture = new Texture2D();
    if (!loadTexture(texture, bytes)) {
        texture->release();
        return nullptr;
    }
    textures_[full] = texture;
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& path) const {
    auto it = textures_.find(FileUtils::shared()->fullPathForFilename(path));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeAllTextures() {
    for (auto& [path, texture] : textures_) texture->release();
    textures_.clear();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second != texture) continue;
        texture->release();
        textures_.erase(it);
        return;
    }
}

void TextureCache::reloadAllTextures() {
    for (auto& [path, texture] : textures_) {
        std::vector<uint8_t> bytes;
        // A file gone since the first load keeps the texture's size; it draws blank.
        if (!FileUtils::shared()->readFile(path, bytes) || !loadTexture(texture, bytes))
            texture->initWithData(nullptr, texture->getPixelsWide(), texture->getPixelsHigh());
    }
}

}  // namespace stage
