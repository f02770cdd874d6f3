// Checks a screenshot and the printed lines of the effects showcase: the spin sprites' pieces, the
// timed key effect's life, the fed meters, and a few areas of the picture where each effect must show.
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/InkProbe.h"
#include "stage/Image.h"

namespace {

int failures = 0;

// Reports a failed check.
void check(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "effects check: %s\n", what.c_str());
    ++failures;
}

// The printed lines that begin with "effects: ".
std::vector<std::string> readLines(const char* path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("effects: ", 0) == 0) lines.push_back(line);
    return lines;
}

void checkLines(const std::vector<std::string>& lines) {
    // Pieces and their opacity at rest by type; type 5's picture is a random pick.
    const std::map<int, std::pair<int, std::vector<int>>> pieces = {
        {0, {10, {170}}}, {1, {2, {128}}},     {2, {10, {90}}}, {3, {2, {128}}},
        {4, {10, {90}}},  {5, {1, {128, 90}}}, {6, {10, {80}}}, {7, {2, {0}}},
    };
    std::map<int, bool> seen;
    int timedMs = -1, bandsLit = -1, speakerLevel = -1, fedMs = 0;
    for (const std::string& line : lines) {
        int type, count, opacity;
        if (std::sscanf(line.c_str(), "effects: spin type %d pieces %d opacity %d", &type, &count,
                        &opacity) == 3) {
            auto expected = pieces.find(type);
            bool known = expected != pieces.end();
            check(known && expected->second.first == count, line + ": wrong piece count");
            bool opacityOk = false;
            for (int allowed : known ? expected->second.second : std::vector<int>{})
                opacityOk |= allowed == opacity;
            check(opacityOk, line + ": wrong opacity");
            seen[type] = true;
        }
        std::sscanf(line.c_str(), "effects: timed key effect left after %d ms", &timedMs);
        std::sscanf(line.c_str(), "effects: fed %d ms: %d bands lit, speaker level %d", &fedMs, &bandsLit,
                    &speakerLevel);
    }
    check(seen.size() == 8, "not every spin type 0 to 7 was printed");
    // 200 ms lit and a 500 ms fade, counted in the host's 16 ms frames.
    check(timedMs >= 690 && timedMs <= 730,
          "the timed key effect left after " + std::to_string(timedMs) + " ms");
    check(fedMs == 1000 && bandsLit >= 12,
          "after a second of notes only " + std::to_string(bandsLit) + " bands lit");
    check(speakerLevel >= 1, "the speaker is not lit after a second of notes");
}

bool yellow(stage::Color4B c) {
    return c.r > 120 && c.g > 120 && c.b < 90;
}
bool green(stage::Color4B c) {
    return c.g > 30 && c.g > c.r + 10 && c.g > c.b;
}
bool bright(stage::Color4B c) {
    return c.r > 120 && c.g > 120 && c.b > 120;
}

void checkPicture(const FramePixels& frame, float width, float height) {
    float unit = std::min(width / 10, height / 16);  // the showcase's base size
    // The area of half-size `half` points around fractions (fx, fy) of the window.
    auto box = [&](float fx, float fy, float half) {
        return stage::Rect(width * fx - half, height * fy - half, 2 * half, 2 * half);
    };
    using Test = std::function<bool(stage::Color4B)>;
    auto count = [&](const stage::Rect& area, const Test& test) { return frame.ink(area, test).count; };

    check(count(box(0.7f, 0.9f, 1.6f * unit), yellow) > 40, "the countdown clock's yellow dots are missing");
    check(count(box(0.5f, 0.85f + 1.2f * unit / height, 0.3f * unit), bright) > 20,
          "the rising beam is missing");
    stage::Rect meterFloor(width * 0.05f, height * 0.51f, width * 0.9f, height * 0.05f);
    check(count(meterFloor, green) > 300, "the equaliser's green blocks are missing");
    // Types 0 to 3 above 4 to 7; the transparent drum effect (7) shows only in flight, far out.
    for (int type = 0; type < 7; ++type) {
        stage::Rect place =
            box(0.125f + 0.25f * static_cast<float>(type % 4), type < 4 ? 0.32f : 0.2f, 1.6f * unit);
        check(count(place, FramePixels::lit) > 40, "spin sprite " + std::to_string(type) + " is missing");
    }
    stage::Rect gap(width * 0.4f, height * 0.775f, width * 0.2f, height * 0.025f);
    check(count(gap, FramePixels::lit) < 10, "something is drawn between the drum cells and the key effects");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SCREENSHOT.png PRINTED.log\n", argv[0]);
        return 2;
    }
    stage::Image image;
    if (!image.initWithFile(argv[1])) {
        std::fprintf(stderr, "effects check: cannot read %s\n", argv[1]);
        return 1;
    }
    FramePixels frame(image.getWidth(), image.getHeight(), image.getPixels());
    checkPicture(frame, static_cast<float>(image.getWidth()), static_cast<float>(image.getHeight()));
    checkLines(readLines(argv[2]));
    return failures == 0 ? 0 : 1;
}
