// Picture decoding and the texture cache without GL: sizes come from the image headers.
#include <stb_image_write.h>

#include <fstream>

#include "TestPictures.h"
#include "stage/GLState.h"
#include "stage/Texture2D.h"

using namespace stage;

namespace {

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read at once. Binary mode keeps the line-ending bytes of the PNG signature unchanged.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class TextureTest : public PictureTest {};

}  // namespace

TEST_F(TextureTest, NullViewTexturesKnowTheirSizeFromTheHeader) {
    // The zero texture name expected below holds only without a GL context, so the test stops here
    // if one exists.
    ASSERT_FALSE(GLState::hasContext());
    writeSolidPng(path("wide.png"), 30, 20, Color4B{1, 2, 3, 255});
    // Three channels per pixel and no row padding: 17 x 9 x 3 = 459 bytes, matching the channel
    // count passed to the JPEG writer.
    std::vector<uint8_t> rgb(17 * 9 * 3, 128);
    ASSERT_TRUE(stbi_write_jpg(path("photo.jpg").c_str(), 17, 9, 3, rgb.data(), 90));

    struct Case {
        const char* file;
        int width, height;
    } cases[] = {{"wide.png", 30, 20}, {"photo.jpg", 17, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Texture2D* texture = TextureCache::shared()->addImage(c.file);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), c.width);
        EXPECT_EQ(texture->getPixelsHigh(), c.height);
        EXPECT_EQ(texture->getContentSize(), Size(float(c.width), float(c.height)));
        EXPECT_EQ(texture->getName(), 0u);
    }
}

TEST_F(TextureTest, MissingOrBrokenPicturesGiveNull) {
    writeBytes(path("text.png"), "not a picture at all");
    writeBytes(path("empty.png"), "");
    // Just the eight signature bytes: it looks like a PNG, but no header follows to give a size.
    writeBytes(path("cut.png"), "\x89PNG\r\n\x1a\n");
    for (const char* file : {"missing.png", "text.png", "empty.png", "cut.png", ""}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(TextureCache::shared()->addImage(file), nullptr);
    }
    // A failed load must leave no entry behind, not even a null one.
    EXPECT_EQ(TextureCache::shared()->count(), 0u);
}

TEST_F(TextureTest, CacheSharesOneTexturePerFile) {
    writeSolidPng(path("a.png"), 4, 4, Color4B{});
    Texture2D* byName = TextureCache::shared()->addImage("a.png");
    ASSERT_NE(byName, nullptr);
    // The bare name and the full path must resolve to the same cache entry, or the picture would
    // be loaded twice.
    EXPECT_EQ(TextureCache::shared()->addImage(path("a.png")), byName);
    EXPECT_EQ(TextureCache::shared()->textureForKey("a.png"), byName);
    EXPECT_EQ(TextureCache::shared()->count(), 1u);

    // A texture still held elsewhere outlives its removal from the cache.
    RefPtr<Texture2D> held(byName);
    TextureCache::shared()->removeAllTextures();
    EXPECT_EQ(held->getPixelsWide(), 4);
    // The cache has dropped its reference, so the one owned by held is all that remains.
    EXPECT_EQ(held->referenceCount(), 1u);
    EXPECT_NE(TextureCache::shared()->addImage("a.png"), nullptr);
    EXPECT_EQ(TextureCache::shared()->count(), 1u);
}

TEST_F(TextureTest, ImageDecodesTopRowFirst) {
    // Colours differ by row and, in the bottom row, by column, so a flipped or mirrored decode
    // fails. Pixel (1, 1) is 0, 255, 255, 128: its colour stays at full strength beside half
    // alpha, so premultiplied output would fail too.
    writePng(path("rows.png"), 2, 2, [](int x, int y) {
        return y == 0 ? Color4B{255, 0, 0, 255} : Color4B{0, uint8_t(x * 255), 255, 128};
    });
    Image image;
    ASSERT_TRUE(image.initWithFile("rows.png"));
    ASSERT_EQ(image.getWidth(), 2);
    ASSERT_EQ(image.getHeight(), 2);
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 128, 0, 255, 255, 128};
    EXPECT_EQ(image.getPixels(), expected);
    // Reusing the image for a failed load must also clear the pixels of the earlier success.
    EXPECT_FALSE(image.initWithFile("missing.png"));
    EXPECT_TRUE(image.getPixels().empty());
}
