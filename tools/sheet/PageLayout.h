// Packing pictures onto one square page and writing the page: shared by the sheet and bitmap-font tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace page {

// One picture to place.
struct PagePicture {
    int width = 0, height = 0;  // size in pixels
    std::vector<uint8_t> rgba;  // pixels, 4 bytes each, rows top first
    int x = 0, y = 0;           // place on the page, set by packPage
};

// Places every picture, `spacing` transparent pixels apart, on the smallest square power-of-two page up to
// `maxSide`; answers the side, or 0 when they do not fit.
int packPage(std::vector<PagePicture>& pictures, int spacing, int maxSide);

// Writes the placed pictures as one transparent `side` x `side` PNG; false on a write error.
bool writePage(const std::vector<PagePicture>& pictures, int side, const std::string& path);

}  // namespace page
