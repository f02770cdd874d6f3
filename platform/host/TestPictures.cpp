// Pictures for the built-in test scene, drawn at start-up (nothing is shipped for it).
#include "TestPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "stage/Geometry.h"
#include "stage/Image.h"

namespace host {

namespace {

// Signed distance in pixels from the picture's centre-relative point (x, y) to a shape's edge.
using Distance = std::function<float(float x, float y)>;

// A size x size RGBA picture of one colour, covered where the distance is negative (one-pixel soft edge),
// and a little lighter towards the top-left so rotation shows.
std::vector<uint8_t> drawShape(int size, stage::Color3B color, const Distance& distance) {
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    float half = size * 0.5f;
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            float x = col + 0.5f - half, y = row + 0.5f - half;
            float coverage = std::clamp(0.5f - distance(x, y), 0.0f, 1.0f);
            float light = 1.0f + 0.35f * std::clamp(-(x + y) / size, -1.0f, 1.0f);
            uint8_t* p = &rgba[(size_t(row) * size + col) * 4];
            p[0] = uint8_t(std::min(255.0f, color.r * light));
            p[1] = uint8_t(std::min(255.0f, color.g * light));
            p[2] = uint8_t(std::min(255.0f, color.b * light));
            p[3] = uint8_t(coverage * 255.0f + 0.5f);
        }
    }
    return rgba;
}

float circle(float x, float y, float radius) {
    return std::hypot(x, y) - radius;
}

float roundedSquare(float x, float y, float half, float corner) {
    float qx = std::abs(x) - half + corner, qy = std::abs(y) - half + corner;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - corner;
}

bool write(const std::string& path, int size, stage::Color3B color, const Distance& distance) {
    return stage::Image::savePng(path, size, size, drawShape(size, color, distance).data());
}

}  // namespace

bool writeTestPictures(const std::string& dir, TestPictures& out) {
    out.circle = dir + "test_circle.png";
    out.square = dir + "test_square.png";
    out.ring = dir + "test_ring.png";
    return write(out.circle, 64, stage::Color3B{240, 170, 60},
                 [](float x, float y) { return circle(x, y, 30); }) &&
           write(out.square, 96, stage::Color3B{80, 190, 230},
                 [](float x, float y) { return roundedSquare(x, y, 44, 14); }) &&
           write(out.ring, 80, stage::Color3B{200, 110, 220},
                 [](float x, float y) { return std::abs(circle(x, y, 30)) - 7; });
}

}  // namespace host
