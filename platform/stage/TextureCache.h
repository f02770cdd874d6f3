// Loads each picture file once and hands out the shared texture.
#pragma once

#include <map>
#include <string>

#include "Texture2D.h"

namespace stage {

class TextureCache {
public:
    static TextureCache* shared();

    // The cached texture of a picture file, loading it on first use; null when missing or undecodable.
    Texture2D* addImage(const std::string& path);
    // The cached texture of a file, or null when it was never loaded.
    Texture2D* textureForKey(const std::string& path) const;
    // Drops the cache's references (textures still used by sprites live on).
    void removeAllTextures();
    // Drops one texture from the cache.
    void removeTexture(Texture2D* texture);
    // Re-uploads every cached texture from its file into the current (new) GL context.
    void reloadAllTextures();
    // Number of cached textures.
    size_t count() const { return textures_.size(); }

private:
    std::map<std::string, Texture2D*> textures_;  // full path -> retained texture
};

}  // namespace stage
