// Packs frame pictures into one sheet page (NAME.png) and its frame list (NAME.plist, format 2).
#include <cstdio>
#include <string>
#include <vector>

#include "PageLayout.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

// Transparent pixels kept between frames so filtering never bleeds a neighbour in.
const int kPadding = 2;
// Largest page side tried before giving up.
const int kMaxSide = 4096;

// The file name part of a path.
std::string baseName(const std::string& path) {
    // Only a forward slash separates: "art/white_up.png" gives "white_up.png", and a path without
    // one comes back whole.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Decodes one frame; false (with a message) when the file is unreadable.
bool loadFrame(const std::string& path, page::PagePicture& frame) {
    int channels = 0, width = 0, height = 0;
    // Asking for 4 channels makes the decoder deliver RGBA whatever the file holds, as writePage
    // expects; `channels` only receives the file's own count.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "melvarin_sheet: cannot read %s: %s\n", path.c_str(), stbi_failure_reason());
        return false;
    }
    frame.width = width;
    frame.height = height;
    // The pixels are copied into the frame, so the decoder's buffer can be freed straight after.
    frame.rgba.assign(pixels, pixels + size_t(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

// Writes the frame list the sprite frame cache reads; each frame is named by its file name ("white_up.png").
bool writePlist(const std::vector<std::string>& names, const std::vector<page::PagePicture>& frames, int side,
                const std::string& path, const std::string& pageName) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fprintf(file,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                 "<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n");
    // names[i] must belong to frames[i]; packPage keeps this true because it sets places without
    // reordering the pictures.
    for (size_t i = 0; i < frames.size(); ++i) {
        const page::PagePicture& p = frames[i];
        // Frames are packed untrimmed and upright, so the offset is zero and the source size
        // equals the packed size. A 30 x 40 frame placed at (32, 0) gets the frame string
        // {{32,0},{30,40}}; the padding is not part of it.
        std::fprintf(file,
                     "<key>%s</key>\n<dict>\n"
                     "<key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n"
                     "<key>offset</key><string>{0,0}</string>\n"
                     "<key>rotated</key><false/>\n"
                     "<key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>\n"
                     "<key>sourceSize</key><string>{%d,%d}</string>\n"
                     "</dict>\n",
                     names[i].c_str(), p.x, p.y, p.width, p.height, p.width, p.height, p.width, p.height);
    }
    std::fprintf(file,
                 "</dict>\n<key>metadata</key>\n<dict>\n"
                 "<key>format</key><integer>2</integer>\n"
                 "<key>realTextureFileName</key><string>%s</string>\n"
                 "<key>size</key><string>{%d,%d}</string>\n"
                 "<key>textureFileName</key><string>%s</string>\n"
                 "</dict>\n</dict>\n</plist>\n",
                 pageName.c_str(), side, side, pageName.c_str());
    // Buffered text may reach the disk only on closing, so that result decides success.
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, so argv[1] is read only when it exists; four arguments mean the
    // program, the flag, the prefix and at least one frame.
    if (argc < 4 || std::string(argv[1]) != "--out") {
        std::fputs("usage: melvarin_sheet --out PREFIX FRAME.png...\n  writes PREFIX.png and PREFIX.plist\n",
                   stderr);
        return 2;
    }
    std::string prefix = argv[2];
    std::vector<std::string> names;
    // Frames start at argv[3], hence the 3 taken off here and in the index below: six arguments
    // give three pictures.
    std::vector<page::PagePicture> pictures(argc - 3);
    for (int i = 3; i < argc; ++i) {
        // The first unreadable frame ends the run before any output is written.
        if (!loadFrame(argv[i], pictures[i - 3])) return 1;
        names.push_back(baseName(argv[i]));
    }
    // Packing must come before both writers, since they read the places it stores in the pictures.
    int side = page::packPage(pictures, kPadding, kMaxSide);
    if (side == 0) {
        std::fprintf(stderr, "melvarin_sheet: the frames do not fit on a %d page\n", kMaxSide);
        return 1;
    }
    if (!page::writePage(pictures, side, prefix + ".png")) {
        std::fprintf(stderr, "melvarin_sheet: cannot write %s.png\n", prefix.c_str());
        return 1;
    }
    // The list names its page without a directory: prefix "out/birds" writes out/birds.plist,
    // which refers to birds.png beside it. If this step fails, the PNG already written stays.
    if (!writePlist(names, pictures, side, prefix + ".plist", baseName(prefix) + ".png")) {
        std::fprintf(stderr, "melvarin_sheet: cannot write %s.plist\n", prefix.c_str());
        return 1;
    }
    return 0;
}
