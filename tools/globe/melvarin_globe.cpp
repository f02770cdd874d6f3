// Makes the globe's pictures from an equirectangular Earth map: the map scaled (JPEG) and a lit disc (PNG).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

namespace {

const int kJpegQuality = 90;
// Longitude turned to the viewer and the light's direction on the disc.
const double kViewLongitude = 100.0 * M_PI / 180;
const double kViewTilt = 20.0 * M_PI / 180;
const double kLight[3] = {-0.45, 0.5, 0.74};

// A decoded RGB picture.
struct Picture {
    int width = 0, height = 0;       // size in pixels
    std::vector<unsigned char> rgb;  // pixels, 3 bytes each
};

bool load(const char* path, Picture& picture) {
    int channels = 0;
    unsigned char* pixels = stbi_load(path, &picture.width, &picture.height, &channels, 3);
    if (!pixels) return false;
    picture.rgb.assign(pixels, pixels + size_t(picture.width) * picture.height * 3);
    stbi_image_free(pixels);
    return true;
}

// The map scaled to `width` x `height`, written as a JPEG.
bool writeMap(const Picture& map, int width, int height, const char* path) {
    std::vector<unsigned char> out(size_t(width) * height * 3);
    if (!stbir_resize_uint8_srgb(map.rgb.data(), map.width, map.height, 0, out.data(), width, height, 0, 3,
                                 STBIR_ALPHA_CHANNEL_NONE, 0))
        return false;
    return stbi_write_jpg(path, width, height, 3, out.data(), kJpegQuality) != 0;
}

// The map colour at a point of the unit sphere (y up, z towards the viewer before turning).
const unsigned char* mapColour(const Picture& map, double x, double y, double z) {
    // Tilt the north pole towards the viewer, then turn the wanted longitude to the front.
    double ty = y * std::cos(kViewTilt) + z * std::sin(kViewTilt);
    double tz = z * std::cos(kViewTilt) - y * std::sin(kViewTilt);
    double longitude = std::atan2(x, tz) + kViewLongitude;
    double latitude = std::asin(std::clamp(ty, -1.0, 1.0));
    double u = std::fmod(longitude / (2 * M_PI) + 0.5 + 1.0, 1.0);
    double v = 0.5 - latitude / M_PI;
    int px = std::min(map.width - 1, int(u * map.width));
    int py = std::clamp(int(v * map.height), 0, map.height - 1);
    return &map.rgb[(size_t(py) * map.width + px) * 3];
}

// The Earth seen from space on a transparent square of `side`, lit from the upper left, with an
// anti-aliased edge and a thin blue rim of atmosphere.
bool writeDisc(const Picture& map, int side, const char* path) {
    std::vector<unsigned char> out(size_t(side) * side * 4, 0);
    double radius = side * 0.46, centre = side / 2.0;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            double x = (column + 0.5 - centre) / radius, y = (centre - row - 0.5) / radius;
            double distance = std::sqrt(x * x + y * y);
            unsigned char* pixel = &out[(size_t(row) * side + column) * 4];
            double edge = std::clamp((1.0 - distance) * radius + 0.5, 0.0, 1.0);
            double glow = std::clamp(1.0 - (distance - 1.0) * radius / (side * 0.03), 0.0, 1.0);
            if (distance >= 1.0) {
                pixel[0] = 90, pixel[1] = 170, pixel[2] = 255;
                pixel[3] = (unsigned char)(glow * glow * 110);
                continue;
            }
            double z = std::sqrt(1.0 - distance * distance);
            const unsigned char* colour = mapColour(map, x, y, z);
            double light = 0.35 + 0.75 * std::max(0.0, x * kLight[0] + y * kLight[1] + z * kLight[2]);
            // Atmosphere: bluer towards the limb.
            double haze = std::pow(distance, 4) * 0.5;
            const double sky[3] = {90, 170, 255};
            for (int c = 0; c < 3; ++c)
                pixel[c] =
                    (unsigned char)std::clamp(colour[c] * light * (1 - haze) + sky[c] * haze, 0.0, 255.0);
            pixel[3] = (unsigned char)(255 * edge + 110 * glow * glow * (1 - edge));
        }
    }
    return stbi_write_png(path, side, side, 4, out.data(), side * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    bool isMap = mode == "map" && argc == 6, isDisc = mode == "disc" && argc == 5;
    if (!isMap && !isDisc) {
        std::fputs(
            "usage: melvarin_globe map EARTH.jpg OUT.jpg WIDTH HEIGHT\n"
            "       melvarin_globe disc EARTH.jpg OUT.png SIDE\n",
            stderr);
        return 2;
    }
    Picture map;
    if (!load(argv[2], map)) {
        std::fprintf(stderr, "melvarin_globe: cannot read %s\n", argv[2]);
        return 1;
    }
    int width = std::atoi(argv[4]), height = isMap ? std::atoi(argv[5]) : width;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        std::fputs("melvarin_globe: sizes must be 1 to 16384\n", stderr);
        return 2;
    }
    bool ok = isMap ? writeMap(map, width, height, argv[3]) : writeDisc(map, width, argv[3]);
    if (!ok) std::fprintf(stderr, "melvarin_globe: cannot write %s\n", argv[3]);
    return ok ? 0 : 1;
}
