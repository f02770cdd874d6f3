// Drives and checks the keyboards showcase run by the host: writes its input script for a window
// size, then compares the printed notes and a few pixels of each screenshot with what each layout
// should show under a finger.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "stage/Image.h"

namespace {

// Where a probe looks, in window pixels from the top-left; no probe when x is below 0.
struct Point {
    int x = -1, y = -1;  // window pixels
};

// One layout of the showcase at one window size.
struct Shot {
    const char* name;   // as the showcase prints it
    Point finger;       // where the finger is held
    const char* lines;  // the delegate calls expected, in order
    Point stopLine;     // a point on the orange stop line
    bool tinted;        // a one-picture key: the press turns it from yellow to white
    int probeDx = 0;    // pixels are read this far right of the finger (on a ring's rim)
};

const Shot kPortrait[] = {
    {"piano play", {171, 740}, "down 76|up 76", {240, 540}, false},
    {"accordion", {79, 616}, "down 72|up 72", {}, false},
    {"piano ring", {240, 740}, "down 47|up 47", {}, false},
    {"guitar", {400, 494}, "down 79|up 76", {240, 715}, true},
    {"electric guitar", {208, 557}, "down 64|up 62", {240, 715}, true},
    {"violin", {198, 557}, "down 76|up 74", {240, 715}, true},
    {"harp", {57, 287}, "down 65|up 64", {}, true},
    {"zither", {127, 272}, "down 66|up 67", {}, true},
    {"drum kit", {240, 531}, "down 38|up 38", {}, false},
    {"flute", {173, 541}, "down 74|up 74", {}, false},
    {"dizi", {173, 541}, "down 74|up 74", {}, false},
    {"xiao", {173, 541}, "down 74|up 74", {}, false},
    {"saxophone", {173, 541}, "down 74|up 74", {}, false},
    {"pan flute", {187, 546}, "down 76|up 76", {}, true, -20},
    {"ocarina", {187, 546}, "down 76|up 76", {}, true, -20},
    {"trumpet", {187, 546}, "down 76|up 76", {}, true, -20},
    {"harmonica", {187, 546}, "down 76|up 76", {}, true, -20},
    {"guitar play", {237, 248}, "down 55|up 52", {432, 460}, true},
};

const Shot kLandscape[] = {
    {"piano play", {457, 720}, "down 76|up 76", {640, 446}, false},
    {"accordion", {213, 700}, "down 72|up 72", {}, false},
    {"piano ring", {140, 417}, "down 56|up 56", {}, false},
    {"guitar", {627, 190}, "down 79|up 76", {1180, 440}, true},
    {"electric guitar", {505, 490}, "down 64|up 62", {1180, 440}, true},
    {"violin", {537, 510}, "down 76|up 74", {1276, 440}, true},
    {"harp", {152, 302}, "down 65|up 64", {}, true},
    {"zither", {332, 279}, "down 66|up 67", {}, true},
    {"drum kit", {640, 509}, "down 38|up 38", {}, false},
    {"flute", {528, 635}, "down 74|up 74", {}, false},
    {"dizi", {528, 635}, "down 74|up 74", {}, false},
    {"xiao", {528, 635}, "down 74|up 74", {}, false},
    {"saxophone", {528, 635}, "down 74|up 74", {}, false},
    {"pan flute", {498, 690}, "down 76|up 76", {}, true, -52},
    {"ocarina", {498, 690}, "down 76|up 76", {}, true, -52},
    {"trumpet", {498, 690}, "down 76|up 76", {}, true, -52},
    {"harmonica", {498, 690}, "down 76|up 76", {}, true, -52},
    {"guitar play", {690, 190}, "down 55|up 52", {1180, 440}, true},
};

constexpr int kShots = static_cast<int>(std::size(kPortrait));
static_assert(std::size(kLandscape) == std::size(kPortrait));

// The table of a size, "480x800" or "1280x800"; null for any other.
const Shot* shotsFor(const std::string& size) {
    return size == "480x800" ? kPortrait : size == "1280x800" ? kLandscape : nullptr;
}

// The screenshot of layout `index`, held or at rest.
std::string shotName(const std::string& size, int index, const Shot& shot, bool held) {
    std::string name = shot.name;
    for (char& c : name)
        if (c == ' ') c = '-';
    char number[16];
    std::snprintf(number, sizeof number, "%02d", index + 1);
    return "keyboards-" + size + "-" + number + "-" + name + (held ? "" : "-rest") + ".png";
}

// The host script: for each layout let it settle, shoot it, hold a finger on the key, shoot, lift,
// and move on with the menu key.
void writeScript(const std::string& size, const Shot* shots) {
    for (int i = 0; i < kShots; ++i) {
        const Shot& shot = shots[i];
        std::printf("wait 50\nscreenshot %s\n", shotName(size, i, shot, false).c_str());
        std::printf("wait 1\ndown 1 %d %d\nwait 6\nscreenshot %s\n", shot.finger.x, shot.finger.y,
                    shotName(size, i, shot, true).c_str());
        std::printf("wait 1\nup 1 %d %d\nwait 2\nkey menu\n", shot.finger.x, shot.finger.y);
    }
    std::printf("wait 2\n");
}

// A decoded screenshot.
struct Picture {
    stage::Image image;   // RGBA rows from the top
    bool loaded = false;  // the file was read

    explicit Picture(const std::string& path) { loaded = image.initWithFile(path); }
    // The pixel at window (x, y); black outside.
    std::array<int, 3> at(int x, int y) const {
        if (!loaded || x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight()) return {0, 0, 0};
        const uint8_t* p = image.getPixels().data() + (size_t(y) * image.getWidth() + size_t(x)) * 4;
        return {p[0], p[1], p[2]};
    }
};

// Collects failures with the shot they belong to.
struct Report {
    int failures = 0;  // problems found
    void fail(const std::string& shot, const std::string& what) {
        std::fprintf(stderr, "%s: %s\n", shot.c_str(), what.c_str());
        ++failures;
    }
};

// The delegate calls printed after each "layout" line, joined with '|'.
std::vector<std::pair<std::string, std::string>> readLayouts(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> layouts;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("layout ", 0) == 0) {
            layouts.emplace_back(line.substr(7), "");
        } else if (!layouts.empty() && (line.rfind("down ", 0) == 0 || line.rfind("up ", 0) == 0)) {
            std::string& calls = layouts.back().second;
            calls += (calls.empty() ? "" : "|") + line;
        }
    }
    return layouts;
}

// The largest change of one channel sum within 3 pixels of the point between the two shots.
int largestChange(const Picture& rest, const Picture& held, Point at, int channel) {
    int largest = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            auto a = rest.at(at.x + dx, at.y + dy), b = held.at(at.x + dx, at.y + dy);
            int change = channel < 0 ? std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2])
                                     : b[channel] - a[channel];
            largest = std::max(largest, change);
        }
    return largest;
}

void checkShot(const std::string& size, const std::string& dir, int index, const Shot& shot, Report& report) {
    const std::string name = shotName(size, index, shot, true);
    Picture rest(dir + "/" + shotName(size, index, shot, false)), held(dir + "/" + name);
    if (!rest.loaded || !held.loaded) return report.fail(name, "screenshot missing");
    const Point probe{shot.finger.x + shot.probeDx, shot.finger.y};
    if (largestChange(rest, held, probe, -1) < 25) report.fail(name, "the held key does not show pressed");
    if (shot.tinted && largestChange(rest, held, probe, 2) < 60)
        report.fail(name, "the held string or ring does not turn from yellow to white");
    if (shot.stopLine.x >= 0) {
        auto [r, g, b] = held.at(shot.stopLine.x, shot.stopLine.y);
        if (!(r > g + 25 && g > b)) report.fail(name, "no orange stop line");
    }
}

int check(const std::string& size, const Shot* shots, const std::string& output, const std::string& dir) {
    Report report;
    const auto layouts = readLayouts(output);
    if (layouts.size() < size_t(kShots)) report.fail(output, "fewer layouts printed than shown");
    for (int i = 0; i < kShots && i < int(layouts.size()); ++i) {
        const Shot& shot = shots[i];
        if (layouts[i].first != shot.name) report.fail(shot.name, "printed as \"" + layouts[i].first + "\"");
        if (layouts[i].second != shot.lines)
            report.fail(shot.name, "printed \"" + layouts[i].second + "\", expected \"" + shot.lines + "\"");
        checkShot(size, dir, i, shot, report);
    }
    std::printf("%d layouts at %s checked, %d problems\n", kShots, size.c_str(), report.failures);
    return report.failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const Shot* shots = args.size() >= 2 ? shotsFor(args[1]) : nullptr;
    if (shots && args[0] == "script" && args.size() == 2) {
        writeScript(args[1], shots);
        return 0;
    }
    if (shots && args[0] == "check" && args.size() == 4) return check(args[1], shots, args[2], args[3]);
    std::fprintf(stderr, "usage: %s script WxH | check WxH OUTPUT SCREENS_DIR\n", argv[0]);
    return 2;
}
