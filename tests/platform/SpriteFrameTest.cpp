// Sprite sheets: reading .plist frame lists into the frame cache.
#include <fstream>

#include "TestPictures.h"
#include "stage/Sprite.h"

using namespace stage;

namespace {

// A sheet with a plain, a trimmed and a rotated frame, three malformed entries, and a metadata block.
std::string sheetPlist(const std::string& metadata) {
    // The metadata text goes inside the metadata dict, so a caller passes whole key and value
    // pairs, and what it leaves out is simply absent from the sheet. Of the malformed entries, one
    // has a size with a single number, one a zero width with a negative height, and one is a
    // string where a dict belongs.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>key_white.png</key>
        <dict>
            <key>frame</key><string>{{2,2},{30,40}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><false/>
            <key>sourceColorRect</key><string>{{0,0},{30,40}}</string>
            <key>sourceSize</key><string>{30,40}</string>
        </dict>
        <key>key_black.png</key>
        <dict>
            <key>frame</key><string>{{34,2},{10,12}}</string>
            <key>offset</key><string>{1,-1.5}</string>
            <key>rotated</key><false/>
            <key>sourceSize</key><string>{14,18}</string>
        </dict>
        <key>flash.png</key>
        <dict>
            <key>frame</key><string>{{2,44},{16,8}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><true/>
            <key>sourceSize</key><string>{16,8}</string>
        </dict>
        <key>broken.png</key>
        <dict>
            <key>frame</key><string>{{2,44},{16}}</string>
        </dict>
        <key>empty.png</key>
        <dict>
            <key>frame</key><string>{{2,44},{0,-3}}</string>
        </dict>
        <key>not_a_dict.png</key>
        <string>{{2,44},{16,8}}</string>
    </dict>
    <key>metadata</key>
    <dict>)" +
           metadata + R"(</dict>
</dict>
</plist>
)";
}

// The stream is a temporary, so it is flushed and closed when the statement ends, and the file is
// complete before a test loads it.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Adds no set-up of its own. The tests below check the absolute number of cached frames, so each
// one needs the shared frame cache to be empty when it starts.
class SpriteFrameTest : public PictureTest {};

}  // namespace

TEST_F(SpriteFrameTest, SheetFramesKeepRectOffsetRotationAndSize) {
    // Large enough for the three good frames: key_white ends at (32, 42), key_black at (44, 14),
    // and the rotated flash, 8 across and 16 down, at (10, 60).
    writeSolidPng(path("keys.png"), 64, 64, Color4B{});
    // The picture is named differently from the sheet, so the frames can only get it through
    // textureFileName.
    writeText(
        path("keyboard.plist"),
        sheetPlist(
            "<key>format</key><integer>2</integer><key>textureFileName</key><string>keys.png</string>"));
    ASSERT_TRUE(SpriteFrameCache::shared()->addSpriteFramesWithFile("keyboard.plist"));
    // Textures are compared by pointer below, which needs addImage to answer the texture the sheet
    // already loaded rather than a second one.
    Texture2D* texture = TextureCache::shared()->addImage("keys.png");

    struct Case {
        const char* name;
        Rect rect;
        Vec2 offset;
        bool rotated;
        // The untrimmed size: key_black is 14 x 18 here although its rect is only 10 x 12.
        Size original;
    } cases[] = {
        {"key_white.png", Rect(2, 2, 30, 40), Vec2(0, 0), false, Size(30, 40)},
        {"key_black.png", Rect(34, 2, 10, 12), Vec2(1, -1.5f), false, Size(14, 18)},
        {"flash.png", Rect(2, 44, 16, 8), Vec2(0, 0), true, Size(16, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrame* frame = SpriteFrameCache::shared()->getSpriteFrameByName(c.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getTexture(), texture);
        EXPECT_EQ(frame->getRect(), c.rect);
        EXPECT_EQ(frame->getOffset(), c.offset);
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_EQ(frame->getOriginalSize(), c.original);
        Sprite* sprite = Sprite::createWithSpriteFrameName(c.name);
        ASSERT_NE(sprite, nullptr);
        // A sprite takes the untrimmed size, so trimming a picture in the sheet does not change
        // its layout.
        EXPECT_EQ(sprite->getContentSize(), c.original);
        EXPECT_EQ(sprite->isTextureRectRotated(), c.rotated);
    }
    // Bad entries are skipped one by one: the load above still succeeded and kept their good
    // neighbours.
    for (const char* name : {"broken.png", "empty.png", "not_a_dict.png"})
        EXPECT_EQ(SpriteFrameCache::shared()->getSpriteFrameByName(name), nullptr) << name;
    EXPECT_EQ(SpriteFrameCache::shared()->count(), 3u);
}

TEST_F(SpriteFrameTest, TextureDefaultsToThePlistNameWithPng) {
    // Without textureFileName the name comes from the sheet: keyboard.plist leads to keyboard.png.
    writeSolidPng(path("keyboard.png"), 64, 64, Color4B{});
    writeText(path("keyboard.plist"), sheetPlist("<key>format</key><integer>2</integer>"));
    ASSERT_TRUE(SpriteFrameCache::shared()->addSpriteFramesWithFile("keyboard.plist"));
    EXPECT_EQ(SpriteFrameCache::shared()->getSpriteFrameByName("key_white.png")->getTexture(),
              TextureCache::shared()->addImage("keyboard.png"));
}

TEST_F(SpriteFrameTest, UnreadableSheetsLoadNothing) {
    writeText(path("notxml.plist"), "{{ this is not a plist");
    // The frame entries here are good; the load has to fail because gone.png is never written.
    writeText(path("nopicture.plist"), sheetPlist("<key>textureFileName</key><string>gone.png</string>"));
    // The picture exists, so the format number 9 is the only thing left to refuse in this sheet.
    writeSolidPng(path("future.png"), 8, 8, Color4B{});
    writeText(
        path("future.plist"),
        sheetPlist(
            "<key>format</key><integer>9</integer><key>textureFileName</key><string>future.png</string>"));
    for (const char* file : {"missing.plist", "notxml.plist", "nopicture.plist", "future.plist"}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(SpriteFrameCache::shared()->addSpriteFramesWithFile(file));
    }
    // Two of the sheets hold three good frames each, so a zero here shows that a refused sheet
    // leaves no frames behind.
    EXPECT_EQ(SpriteFrameCache::shared()->count(), 0u);
}
