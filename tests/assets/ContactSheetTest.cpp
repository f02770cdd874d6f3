// A contact sheet of every picture in the asset directory on the dark stage colour, for a look at the
// whole set at once: build/screens/assets.png.
#include <algorithm>
#include <filesystem>

#include "AssetFiles.h"
#include "stage/Image.h"

namespace assets {

namespace {

const int kCell = 144;     // grid pitch in pixels
const int kPicture = 128;  // largest side a picture is shown at
const int kColumns = 16;
const uint8_t kStage[3] = {12, 12, 22};

// Pixels of a picture shrunk (averaging, alpha-weighted) to fit kPicture, as straight RGBA.
struct Thumb {
    int width = 0, height = 0;
    std::vector<float> rgba;
};

Thumb thumbnail(const stage::Image& image) {
    int w = image.getWidth(), h = image.getHeight();
    float scale = std::min(1.f, float(kPicture) / float(std::max(w, h)));
    Thumb thumb{std::max(1, int(w * scale)), std::max(1, int(h * scale)), {}};
    thumb.rgba.assign(size_t(thumb.width) * thumb.height * 4, 0.f);
    const std::vector<uint8_t>& px = image.getPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int tx = std::min(thumb.width - 1, int(x * scale)),
                ty = std::min(thumb.height - 1, int(y * scale));
            const uint8_t* s = &px[(size_t(y) * w + x) * 4];
            float* d = &thumb.rgba[(size_t(ty) * thumb.width + tx) * 4];
            float a = s[3] / 255.f;
            for (int c = 0; c < 3; ++c) d[c] += s[c] * a;
            d[3] += a;
        }
    // Each thumb pixel gathered this many source pixels.
    float area = 1.f / (scale * scale);
    for (size_t i = 0; i < thumb.rgba.size(); i += 4) {
        float a = thumb.rgba[i + 3];
        for (int c = 0; c < 3; ++c) thumb.rgba[i + c] = a > 0 ? thumb.rgba[i + c] / a : 0;
        thumb.rgba[i + 3] = std::min(1.f, a / area);
    }
    return thumb;
}

// Lays the thumb centred in cell `index` of the sheet.
void place(std::vector<uint8_t>& sheet, int sheetWidth, int index, const Thumb& thumb) {
    int left = (index % kColumns) * kCell + (kCell - thumb.width) / 2;
    int top = (index / kColumns) * kCell + (kCell - thumb.height) / 2;
    for (int y = 0; y < thumb.height; ++y)
        for (int x = 0; x < thumb.width; ++x) {
            const float* s = &thumb.rgba[(size_t(y) * thumb.width + x) * 4];
            uint8_t* d = &sheet[(size_t(top + y) * sheetWidth + left + x) * 4];
            for (int c = 0; c < 3; ++c) d[c] = uint8_t(s[c] * s[3] + d[c] * (1 - s[3]) + 0.5f);
        }
}

}  // namespace

TEST(ContactSheetTest, EveryPictureOnOneSheet) {
    std::vector<std::string> names = assetsEndingWith(".png");
    for (const std::string& name : assetsEndingWith(".jpg")) names.push_back(name);
    ASSERT_FALSE(names.empty());
    int rows = int(names.size() + kColumns - 1) / kColumns;
    int width = kColumns * kCell, height = rows * kCell;
    std::vector<uint8_t> sheet(size_t(width) * height * 4, 255);
    for (size_t i = 0; i < sheet.size(); i += 4) std::copy_n(kStage, 3, &sheet[i]);
    for (size_t i = 0; i < names.size(); ++i) {
        stage::Image image;
        ASSERT_TRUE(image.initWithBytes(readBytes(assetPath(names[i])))) << names[i];
        place(sheet, width, int(i), thumbnail(image));
    }
    std::filesystem::create_directories(MELVARIN_TEST_OUTPUT_DIR);
    std::string out = std::string(MELVARIN_TEST_OUTPUT_DIR) + "/assets.png";
    ASSERT_TRUE(stage::Image::savePng(out, width, height, sheet.data())) << out;
}

}  // namespace assets
