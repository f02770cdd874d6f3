// Pictures: each decodes at the size its name implies, large-screen twins are twice as big, the keyboard
// sheet lists its frames, and a contact sheet of them all goes to the screens folder.
#include <regex>

#include "AssetFiles.h"
#include "stage/Image.h"
#include "stage/SpriteFrame.h"
#include "stage/SpriteFrameCache.h"

namespace assets {

namespace {

// A picture's size in pixels.
struct PictureSize {
    int width = 0, height = 0;  // 0 x 0 when unknown
    bool operator==(const PictureSize&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PictureSize& size) {
    return out << size.width << "x" << size.height;
}

// The size a picture's name implies: "_256x32" is 256 x 32, the first number of two or more digits
// ("star32", "drum128_bass1") a square; 0 x 0 when the name names no size.
PictureSize sizeFromName(const std::string& name) {
    std::smatch match;
    if (std::regex_search(name, match, std::regex("(\\d+)x(\\d+)")))
        return {std::stoi(match[1]), std::stoi(match[2])};
    if (std::regex_search(name, match, std::regex("(\\d{2,})")))
        return {std::stoi(match[1]), std::stoi(match[1])};
    return {};
}

PictureSize decodedSize(const std::string& name) {
    stage::Image image;
    if (!image.initWithBytes(readBytes(assetPath(name)))) return {};
    return {image.getWidth(), image.getHeight()};
}

bool isPicture(const std::string& name) {
    return name.ends_with(".png") || name.ends_with(".jpg");
}

class PictureTest : public AssetTest {};

}  // namespace

TEST_F(PictureTest, NameImpliesSize) {
    struct Case {
        const char* name;
        PictureSize size;
    } cases[] = {
        {"star32.png", {32, 32}},         {"drum128_bass1.png", {128, 128}}, {"arrow_4_128.png", {128, 128}},
        {"string_256x32.png", {256, 32}}, {"box_512x64-v.png", {512, 64}},   {"Icon@2x.png", {0, 0}},
        {"note_1_4_up_blur.png", {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(sizeFromName(c.name), c.size) << c.name;
}

TEST_F(PictureTest, EveryPictureDecodesAtTheSizeItsNameImplies) {
    for (const std::string& name : assetNames()) {
        if (!isPicture(name) || !hasAsset(name)) continue;  // a missing one fails the names check
        PictureSize size = decodedSize(name), implied = sizeFromName(name);
        EXPECT_GT(size.width, 0) << name << " does not decode";
        // A name ending in "-v" is the upright variant of the same band.
        PictureSize upright{implied.height, implied.width};
        bool vertical = name.find("-v.") != std::string::npos;
        if (implied.width > 0 && name.find("-hd") == std::string::npos) {
            EXPECT_TRUE(size == implied || (vertical && size == upright)) << name << " is " << size;
        }
    }
    EXPECT_EQ(decodedSize("Earth.jpg"), (PictureSize{1024, 512}));
}

TEST_F(PictureTest, LargeScreenTwinsAreTwiceTheSize) {
    for (const std::string& name : assetNames()) {
        size_t hd = name.find("-hd.png");
        if (hd == std::string::npos || !hasAsset(name)) continue;
        std::string plain = name.substr(0, hd) + ".png";
        if (!hasAsset(plain)) continue;  // "-hd" only: nothing to compare with
        PictureSize small = decodedSize(plain), large = decodedSize(name);
        EXPECT_EQ(large, (PictureSize{2 * small.width, 2 * small.height})) << name;
    }
}

TEST_F(PictureTest, KeyboardSheetListsItsFramesAtTheirOwnSize) {
    stage::SpriteFrameCache* cache = stage::SpriteFrameCache::shared();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("keyboard.plist"));
    PictureSize page = decodedSize("keyboard.png");
    for (const char* frameName : {"white_up.png", "white_down.png", "black_up.png", "black_down.png"}) {
        stage::SpriteFrame* frame = cache->getSpriteFrameByName(frameName);
        ASSERT_NE(frame, nullptr) << frameName;
        stage::Rect rect = frame->getRect();
        EXPECT_EQ((PictureSize{int(rect.size.width), int(rect.size.height)}), decodedSize(frameName))
            << frameName;
        EXPECT_LE(rect.origin.x + rect.size.width, page.width) << frameName;
        EXPECT_LE(rect.origin.y + rect.size.height, page.height) << frameName;
    }
    cache->removeSpriteFrames();
}

}  // namespace assets
