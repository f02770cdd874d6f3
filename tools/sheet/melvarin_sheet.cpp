// Packs frame pictures into one sheet page (NAME.png) and its frame list (NAME.plist, format 2).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace {

// Transparent pixels kept around each frame so filtering never bleeds a neighbour in.
const int kPadding = 2;
// Largest page side tried before giving up.
const int kMaxSide = 4096;

// One decoded frame picture.
struct Frame {
    std::string name;                 // frame name: the file name, e.g. "white_up.png"
    int width = 0, height = 0;        // size in pixels
    std::vector<unsigned char> rgba;  // pixels, 4 bytes each
    int x = 0, y = 0;                 // place on the page
};

// The file name part of a path.
std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Decodes one frame; false (with a message) when the file is unreadable.
bool loadFrame(const std::string& path, Frame& frame) {
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &frame.width, &frame.height, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "melvarin_sheet: cannot read %s: %s\n", path.c_str(), stbi_failure_reason());
        return false;
    }
    frame.name = baseName(path);
    frame.rgba.assign(pixels, pixels + size_t(frame.width) * frame.height * 4);
    stbi_image_free(pixels);
    return true;
}

// Places every frame on a square power-of-two page of `side`; false when they do not fit.
bool packFrames(std::vector<Frame>& frames, int side) {
    std::vector<stbrp_rect> rects(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        rects[i].id = int(i);
        rects[i].w = frames[i].width + kPadding;
        rects[i].h = frames[i].height + kPadding;
    }
    std::vector<stbrp_node> nodes(side);
    stbrp_context context;
    stbrp_init_target(&context, side, side, nodes.data(), int(nodes.size()));
    if (!stbrp_pack_rects(&context, rects.data(), int(rects.size()))) return false;
    for (const stbrp_rect& rect : rects) {
        frames[rect.id].x = rect.x;
        frames[rect.id].y = rect.y;
    }
    return true;
}

// Copies every frame into a page of `side` x `side` and writes it as a PNG.
bool writePage(const std::vector<Frame>& frames, int side, const std::string& path) {
    std::vector<unsigned char> page(size_t(side) * side * 4, 0);
    for (const Frame& frame : frames)
        for (int row = 0; row < frame.height; ++row)
            std::copy_n(&frame.rgba[size_t(row) * frame.width * 4], frame.width * 4,
                        &page[(size_t(frame.y + row) * side + frame.x) * 4]);
    return stbi_write_png(path.c_str(), side, side, 4, page.data(), side * 4) != 0;
}

// Writes the frame list the sprite frame cache reads.
bool writePlist(const std::vector<Frame>& frames, int side, const std::string& path,
                const std::string& pageName) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fprintf(file,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                 "<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n");
    for (const Frame& f : frames)
        std::fprintf(file,
                     "<key>%s</key>\n<dict>\n"
                     "<key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n"
                     "<key>offset</key><string>{0,0}</string>\n"
                     "<key>rotated</key><false/>\n"
                     "<key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>\n"
                     "<key>sourceSize</key><string>{%d,%d}</string>\n"
                     "</dict>\n",
                     f.name.c_str(), f.x, f.y, f.width, f.height, f.width, f.height, f.width, f.height);
    std::fprintf(file,
                 "</dict>\n<key>metadata</key>\n<dict>\n"
                 "<key>format</key><integer>2</integer>\n"
                 "<key>realTextureFileName</key><string>%s</string>\n"
                 "<key>size</key><string>{%d,%d}</string>\n"
                 "<key>textureFileName</key><string>%s</string>\n"
                 "</dict>\n</dict>\n</plist>\n",
                 pageName.c_str(), side, side, pageName.c_str());
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::string(argv[1]) != "--out") {
        std::fputs("usage: melvarin_sheet --out PREFIX FRAME.png...\n  writes PREFIX.png and PREFIX.plist\n",
                   stderr);
        return 2;
    }
    std::string prefix = argv[2];
    std::vector<Frame> frames(argc - 3);
    for (int i = 3; i < argc; ++i)
        if (!loadFrame(argv[i], frames[i - 3])) return 1;
    int side = 64;
    while (side <= kMaxSide && !packFrames(frames, side)) side *= 2;
    if (side > kMaxSide) {
        std::fprintf(stderr, "melvarin_sheet: the frames do not fit on a %d page\n", kMaxSide);
        return 1;
    }
    if (!writePage(frames, side, prefix + ".png") ||
        !writePlist(frames, side, prefix + ".plist", baseName(prefix) + ".png")) {
        std::fprintf(stderr, "melvarin_sheet: cannot write %s.png/.plist\n", prefix.c_str());
        return 1;
    }
    return 0;
}
