// Fuzz entry of the sprite-sheet reader (".plist"): loads the bytes as a sheet over a fixed picture
// and looks a frame up.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzWorld.h"
#include "stage/Image.h"
#include "stage/SpriteFrameCache.h"
#include "stage/TextureCache.h"

namespace {

// A 16 x 16 picture the frames cut from, written once.
const std::string& sheetPicture() {
    static const std::string path = [] {
        std::string file = fuzzworld::World::shared().dir() + "sheet.png";
        std::vector<uint8_t> rgba(16 * 16 * 4, 0xff);
        if (!stage::Image::savePng(file, 16, 16, rgba.data())) __builtin_trap();
        return file;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& picture = sheetPicture();
    fuzzworld::World::shared().put("sheet.plist", data, size);
    stage::SpriteFrameCache* cache = stage::SpriteFrameCache::shared();
    cache->addSpriteFramesWithFile("sheet.plist", picture);
    cache->getSpriteFrameByName("key_white.png");
    cache->removeSpriteFrames();
    // The picture is read again for the next input, so nothing is left in the cache at exit.
    stage::TextureCache::shared()->removeAllTextures();
    fuzzworld::World::settle();
    return 0;
}
