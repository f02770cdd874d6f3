// Page packing with stb_rect_pack and PNG writing with stb_image_write.
#include "PageLayout.h"

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace page {

namespace {

// packPage doubles from here, so this must be a power of two for every page side to be one.
const int kMinSide = 64;

// Places the pictures on a page of `side`; false when they do not all fit.
bool packOn(std::vector<PagePicture>& pictures, int spacing, int side) {
    // Spacing is added on the right and bottom only, and counts at the page edge too: a 64-pixel
    // picture with spacing 2 needs 66, so it goes to a 128 page.
    std::vector<stbrp_rect> rects(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i)
        rects[i] = {int(i), pictures[i].width + spacing, pictures[i].height + spacing, 0, 0, 0};
    // One node per pixel column lets the packer work at full width resolution.
    std::vector<stbrp_node> nodes(side);
    stbrp_context context;
    stbrp_init_target(&context, side, side, nodes.data(), int(nodes.size()));
    if (!stbrp_pack_rects(&context, rects.data(), int(rects.size()))) return false;
    // Reached only when everything fitted, so a failed side leaves the pictures' places untouched.
    for (const stbrp_rect& rect : rects) {
        pictures[rect.id].x = rect.x;
        pictures[rect.id].y = rect.y;
    }
    return true;
}

}  // namespace

int packPage(std::vector<PagePicture>& pictures, int spacing, int maxSide) {
    for (int side = kMinSide; side <= maxSide; side *= 2)
        if (packOn(pictures, spacing, side)) return side;
    return 0;
}

bool writePage(const std::vector<PagePicture>& pictures, int side, const std::string& path) {
    // Zeroed pixels are fully transparent, which is what the gaps between pictures keep.
    std::vector<uint8_t> pixels(size_t(side) * side * 4, 0);
    for (const PagePicture& p : pictures)
        for (int row = 0; row < p.height; ++row)
            std::copy_n(&p.rgba[size_t(row) * p.width * 4], p.width * 4,
                        &pixels[(size_t(p.y + row) * side + p.x) * 4]);
    return stbi_write_png(path.c_str(), side, side, 4, pixels.data(), side * 4) != 0;
}

}  // namespace page
