// Reading back a headless frame to find where something was drawn: the box of its "ink" pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "stage/EglGLView.h"
#include "stage/Geometry.h"

// Where the ink of an area lies, in GL pixels from the bottom-left.
struct Ink {
    int count = 0;                                 // ink pixels found
    int minX = 0, minY = 0, maxX = -1, maxY = -1;  // their bounding box
    int width() const { return count ? maxX - minX + 1 : 0; }
    int height() const { return count ? maxY - minY + 1 : 0; }
};

// One read of the view's framebuffer, looked up in GL coordinates.
class FramePixels {
public:
    explicit FramePixels(const stage::EglGLView& view)
        : width_(int(view.getFrameSize().width)),
          height_(int(view.getFrameSize().height)),
          rgba_(view.readPixels()) {}
    // A saved frame: width x height RGBA pixels, rows top first (as a decoded screenshot).
    FramePixels(int width, int height, std::vector<uint8_t> rgba)
        : width_(width), height_(height), rgba_(std::move(rgba)) {}

    // The pixel at (x, y) from the bottom-left; transparent black outside the frame.
    stage::Color4B at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return stage::Color4B{0, 0, 0, 0};
        const uint8_t* p = rgba_.data() + (size_t(height_ - 1 - y) * size_t(width_) + size_t(x)) * 4;
        return stage::Color4B{p[0], p[1], p[2], p[3]};
    }
    // The pixels of the area for which isInk holds (default: anything brighter than black).
    Ink ink(const stage::Rect& area, const std::function<bool(stage::Color4B)>& isInk = lit) const {
        Ink found;
        for (int y = int(area.minY()); y < int(area.maxY()); ++y)
            for (int x = int(area.minX()); x < int(area.maxX()); ++x) {
                if (!isInk(at(x, y))) continue;
                if (found.count++ == 0) found.minX = found.maxX = x, found.minY = found.maxY = y;
                found.minX = std::min(found.minX, x), found.maxX = std::max(found.maxX, x);
                found.minY = std::min(found.minY, y), found.maxY = std::max(found.maxY, y);
            }
        return found;
    }
    static bool lit(stage::Color4B c) { return c.r > 40 || c.g > 40 || c.b > 40; }

private:
    int width_, height_;         // frame size
    std::vector<uint8_t> rgba_;  // rows top first
};
