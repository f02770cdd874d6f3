// Drives and checks the staff, flute and sequencer showcases run by the host: writes the input
// script of a showcase for a window size, then compares the printed lines and a few screenshot
// pixels with what the staff, the holes and the step sequencer should show.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "stage/Image.h"

namespace {

// The window in pixels.
struct Window {
    int w = 0, h = 0;  // width and height
};

// One printed line: its frame and the rest.
struct Line {
    int frame = 0;     // the director's frame when printed
    std::string text;  // after "frame N "
};

// Collects failures.
struct Report {
    int failures = 0;  // problems found
    void fail(const std::string& what) {
        std::fprintf(stderr, "%s\n", what.c_str());
        ++failures;
    }
    void expect(bool ok, const std::string& what) {
        if (!ok) fail(what);
    }
};

// Where some colour lies in an area of a screenshot.
struct Ink {
    int count = 0;           // pixels of the colour
    long sumX = 0;           // for the centre
    int minX = 0, maxX = 0;  // their extent in x
    double centreX() const { return count ? double(sumX) / count : -1; }
};

using Colour = std::array<int, 3>;
using IsInk = std::function<bool(const Colour&)>;

// A decoded screenshot, read in window pixels from the top-left.
struct Picture {
    stage::Image image;   // RGBA rows from the top
    bool loaded = false;  // the file was read

    explicit Picture(const std::string& path) { loaded = image.initWithFile(path); }
    Colour at(int x, int y) const {
        if (!loaded || x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight()) return {0, 0, 0};
        const uint8_t* p = image.getPixels().data() + (size_t(y) * image.getWidth() + size_t(x)) * 4;
        return {p[0], p[1], p[2]};
    }
    // The ink in x0..x1, y0..y1 (top-left coordinates, ends excluded).
    Ink ink(int x0, int y0, int x1, int y1, const IsInk& isInk) const {
        Ink found;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                if (!isInk(at(x, y))) continue;
                if (found.count++ == 0) found.minX = found.maxX = x;
                found.minX = std::min(found.minX, x), found.maxX = std::max(found.maxX, x);
                found.sumX += x;
            }
        return found;
    }
};

bool lit(const Colour& c) {
    return c[0] > 40 || c[1] > 40 || c[2] > 40;
}
// The staff's note tints, also while fading: red over green, never grey like the lines and clefs.
bool warm(const Colour& c) {
    return c[0] > 80 && c[0] - c[1] > 30;
}

Window parseSize(const std::string& size) {
    Window window;
    std::sscanf(size.c_str(), "%dx%d", &window.w, &window.h);
    return window;
}

std::vector<Line> readLines(const std::string& path) {
    std::vector<Line> lines;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        Line line;
        int used = 0;
        if (std::sscanf(text.c_str(), "frame %d %n", &line.frame, &used) == 1 && used > 0) {
            line.text = text.substr(size_t(used));
            lines.push_back(line);
        }
    }
    return lines;
}

// The lines that start with `prefix`.
std::vector<Line> starting(const std::vector<Line>& lines, const std::string& prefix) {
    std::vector<Line> found;
    for (const Line& line : lines)
        if (line.text.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

// The integer after `word ` in a line, or -1.
int valueAfter(const std::string& text, const std::string& word) {
    const size_t at = text.find(" " + word + " ");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + word.size() + 2);
}

std::string shot(const std::string& dir, const std::string& name, const std::string& size, int n) {
    return dir + "/" + name + "-" + size + "-" + std::to_string(n) + ".png";
}

// --- the free-play staff ---------------------------------------------------------------------

// Metrics of free play's staff: line spacing, hit x, the played 72's window y (from the bottom), speed.
struct Staff {
    int s, hitX, noteY;
    double pxPerSecond;
    explicit Staff(Window win)
        : s(win.h / 40),
          hitX(int(win.w * 0.8)),
          noteY(int(0.6 * win.h) + int(5.5 * (win.h / 40))),
          pxPerSecond((win.w - 10) * 1000.0 / 7000) {}
};

void staffScript(Window win, const std::string& dir, const std::string& size) {
    std::printf("at 40 tap %d %d\n", int(0.03 * win.w), win.h - 10);
    std::printf("at 42 screenshot %s\n", shot(dir, "staff", size, 1).c_str());
    std::printf("at 102 screenshot %s\n", shot(dir, "staff", size, 2).c_str());
    std::printf("at 420 screenshot %s\n", shot(dir, "staff", size, 3).c_str());
}

void staffCheck(Window win, const std::string& dir, const std::string& size, const std::vector<Line>& lines,
                Report& report) {
    const Staff staff(win);
    const auto downs = starting(lines, "down 72");
    report.expect(downs.size() == 1, "the tap on the first white key does not print down 72 once");
    const auto written = starting(lines, "staff note 72");
    report.expect(written.size() == 1, "no staff note 72 printed");
    if (!written.empty()) {
        const int x = valueAfter(written[0].text, "x"), y = valueAfter(written[0].text, "y");
        report.expect(std::abs(x - staff.hitX) <= 1, "the note is written at x " + std::to_string(x));
        report.expect(y == staff.noteY, "the note is written at y " + std::to_string(y));
    }
    report.expect(starting(lines, "staff left 1").size() == 1, "the note never leaves past the clef");
    const Picture first(shot(dir, "staff", size, 1)), second(shot(dir, "staff", size, 2)),
        third(shot(dir, "staff", size, 3));
    report.expect(first.loaded && second.loaded && third.loaded, "a staff screenshot is missing");
    // Left of the octave buttons at the right edge.
    const int top = win.h - (staff.noteY + 6 * staff.s), bottom = win.h - (staff.noteY - 6 * staff.s);
    const int right = staff.hitX + 3 * staff.s;
    const Ink a = first.ink(0, top, right, bottom, warm), b = second.ink(0, top, right, bottom, warm);
    report.expect(a.count > 50 && std::abs(a.centreX() - staff.hitX) < 5 * staff.s,
                  "no note head at the hit line (centre " + std::to_string(a.centreX()) + ")");
    const double moved = a.centreX() - b.centreX();
    report.expect(b.count > 50 && std::abs(moved - staff.pxPerSecond) < 6,
                  "one second later the note moved " + std::to_string(moved) + " px, not about " +
                      std::to_string(int(staff.pxPerSecond)));
    report.expect(third.ink(0, top, right, bottom, warm).count == 0, "the note still shows past the clef");
}

// --- the game staff, fed by the song player ---------------------------------------------------

// A staff fed by the song player: its screenshots' name, hit line, line spacing and notes' side.
struct SongStaff {
    const char* name;  // of the screenshots
    int hitX;          // the hit line's x
    int s;             // line spacing
    bool drums;        // drum rows; notes come from the left (else from the right)
};

SongStaff gameStaff(Window win) {
    return {"staff-game", int(win.w * 0.3), std::min(win.h / 40, win.w / 50), false};
}

SongStaff drumStaff(Window win) {
    return {"staff-drums", win.w - int((win.w - 10) * 0.2), win.h / 40, true};
}

void songScript(const SongStaff& staff, const std::string& dir, const std::string& size) {
    std::printf("at 150 screenshot %s\n", shot(dir, staff.name, size, 1).c_str());
    std::printf("at 320 key menu\n");
}

void songCheck(const SongStaff& staff, Window win, const std::string& dir, const std::string& size,
               const std::vector<Line>& lines, Report& report) {
    const auto coming = starting(lines, "staff coming"), hits = starting(lines, "staff hit"),
               left = starting(lines, "staff left");
    report.expect(coming.size() >= 5, "fewer than five coming notes");
    report.expect(hits.size() >= 5, "fewer than five notes hit");
    for (const Line& hit : hits) {
        const int x = valueAfter(hit.text, "x");
        report.expect(std::abs(x - staff.hitX) <= 2,
                      "a note is hit at x " + std::to_string(x) + ", off the hit line");
    }
    const int baseY = int(0.6 * win.h) + 5 * staff.s;
    for (const Line& note : staff.drums ? coming : std::vector<Line>{}) {
        const int offset = valueAfter(note.text, "y") - baseY;
        report.expect(offset % staff.s == 0 && offset / staff.s >= -3 && offset / staff.s <= 4,
                      "a drum note off its row: " + note.text);
    }
    int gone = 0;
    for (const Line& line : left) gone += valueAfter(" " + line.text, "left");
    report.expect(gone + 2 >= int(hits.size()), "hit notes do not fade away");
    const Picture picture(shot(dir, staff.name, size, 1));
    report.expect(picture.loaded, "the staff screenshot is missing");
    const int middle = win.h - baseY;
    const int x0 = staff.drums ? 0 : staff.hitX + 2 * staff.s,
              x1 = staff.drums ? staff.hitX - 2 * staff.s : win.w;
    report.expect(picture.ink(x0, middle - 8 * staff.s, x1, middle + 8 * staff.s, warm).count > 30,
                  "no coming notes before the hit line");
}

void gameScript(Window win, const std::string& dir, const std::string& size) {
    songScript(gameStaff(win), dir, size);
}
void gameCheck(Window win, const std::string& dir, const std::string& size, const std::vector<Line>& lines,
               Report& report) {
    songCheck(gameStaff(win), win, dir, size, lines, report);
}
void drumScript(Window win, const std::string& dir, const std::string& size) {
    songScript(drumStaff(win), dir, size);
}
void drumCheck(Window win, const std::string& dir, const std::string& size, const std::vector<Line>& lines,
               Report& report) {
    songCheck(drumStaff(win), win, dir, size, lines, report);
}

// --- the flute keyboard ---------------------------------------------------------------------------

// The flute showcase's holes: first-row y (window, from the bottom), x of the first two holes, diameter.
struct Flute {
    int rowY, layerY, x0, x1, diameter;
    explicit Flute(Window win)
        : rowY(int(0.12 * win.h)),
          layerY(int(0.45 * win.h)),
          x0(int(0.2 * win.w)),
          x1(int(0.2 * win.w + (int(0.8 * win.w) * 2) / 16)),
          diameter(int(0.09 * win.w)) {}
};

void fluteScript(Window win, const std::string& dir, const std::string& size) {
    const Flute flute(win);
    const int y = win.h - (flute.layerY + flute.rowY);
    std::printf("at 40 down 1 %d %d\nat 42 move 1 %d %d\nat 44 move 1 %d %d\n", flute.x0, y, flute.x0 + 3,
                y + 2, flute.x1, y);
    std::printf("at 47 screenshot %s\nat 48 up 1 %d %d\n", shot(dir, "flute", size, 1).c_str(), flute.x1, y);
    std::printf("at 60 tap %d 48\nat 100 screenshot %s\n", win.w - 48, shot(dir, "flute", size, 2).c_str());
}

// Lit pixels in the square of `side` around a window point given from the bottom.
int litAround(const Picture& picture, Window win, int x, int y, int side) {
    return picture.ink(x - side / 2, win.h - y - side / 2, x + side / 2, win.h - y + side / 2, lit).count;
}
int brightness(const Picture& picture, Window win, int x, int y, int side) {
    int sum = 0;
    for (int dy = -side / 2; dy < side / 2; ++dy)
        for (int dx = -side / 2; dx < side / 2; ++dx) {
            const Colour c = picture.at(x + dx, win.h - y + dy);
            sum += c[0] + c[1] + c[2];
        }
    return sum / std::max(1, side * side);
}

void fluteCheck(Window win, const std::string& dir, const std::string& size, const std::vector<Line>& lines,
                Report& report) {
    const Flute flute(win);
    std::string printed;
    for (const Line& line : lines) printed += (printed.empty() ? "" : "|") + line.text;
    report.expect(printed == "down 72|up 72|down 74|up 74|switch", "printed \"" + printed + "\"");
    const Picture held(shot(dir, "flute", size, 1)), switched(shot(dir, "flute", size, 2));
    report.expect(held.loaded && switched.loaded, "a flute screenshot is missing");
    const int y = flute.layerY + flute.rowY, side = flute.diameter / 2;
    const int x4 = int(0.2 * win.w + (int(0.8 * win.w) * 8) / 16);
    const int lightUp = brightness(held, win, flute.x1, y, side) - brightness(held, win, x4, y, side);
    report.expect(lightUp > 60, "the held hole does not light (" + std::to_string(lightUp) + ")");
    const int box = flute.diameter * flute.diameter;
    const int mirrored = litAround(switched, win, flute.x0, flute.layerY + 3 * flute.rowY, flute.diameter);
    const int old = litAround(switched, win, flute.x0, flute.layerY - flute.rowY, flute.diameter);
    report.expect(mirrored > box / 3, "no hole in the mirrored second row");
    report.expect(old < box / 20, "the second row is still below the first");
}

// --- the step sequencer and the other keyboard stages ----------------------------------------

// The sequencer at free play's drum area: pad, column width, row spacing, first column and row.
struct Grid {
    int p, cw, rs, x0, y0, cy;
    explicit Grid(Window win) {
        const bool landscape = win.w >= win.h;
        const int width = win.w, height = landscape ? int(0.85 * win.h) : win.w;
        cy = landscape ? int(0.425 * win.h) : win.h / 2;
        p = 45;
        cw = (width - 2 * p) / 24;
        const int row0 = height / 11;
        rs = 2 * height / 11 - row0;
        x0 = p + cw;
        y0 = row0 + 2 * rs;
    }
    int x(int column) const { return x0 + column * cw; }
    int y(int row) const { return y0 + row * rs; }
};

void sequencerScript(Window win, const std::string& dir, const std::string& size) {
    const Grid grid(win);
    // Cell (0, 0) is tapped at its right edge, clear of its row's pad.
    std::printf("at 30 tap %d %d\n", grid.x(0) + grid.cw / 2 - 1, win.h - grid.y(0));
    std::printf("at 60 tap %d %d\n", grid.x(2), win.h - grid.y(4));
    std::printf("at 90 screenshot %s\nat 111 screenshot %s\n", shot(dir, "sequencer", size, 1).c_str(),
                shot(dir, "sequencer", size, 2).c_str());
    // The chord "F" is the fourth button: first column, top row.
    std::printf("at 600 key menu\nat 640 tap 40 %d\nat 660 screenshot %s\n", win.h - (grid.cy + 72),
                shot(dir, "sequencer", size, 3).c_str());
    const int strip = int(win.h * 0.35);
    std::printf("at 700 key menu\nat 740 tap %d %d\nat 760 screenshot %s\n", win.w / 2 - win.w / 16,
                win.h - 20, shot(dir, "sequencer", size, 4).c_str());
    std::printf("at 780 key menu\nat 820 screenshot %s\n", shot(dir, "sequencer", size, 5).c_str());
    (void)strip;
}

// The x of the strongest lit column in a band between rows 5 and 6, right of the set cells.
int headX(const Picture& picture, Window win, const Grid& grid) {
    int best = -1, bestCount = 0;
    const int top = win.h - (grid.y(6) - 4), bottom = win.h - (grid.y(5) + 4);
    for (int x = grid.x(2) + grid.cw; x < win.w; ++x) {
        const int count = picture.ink(x, top, x + 1, bottom, lit).count;
        if (count > bestCount) best = x, bestCount = count;
    }
    return bestCount > (bottom - top) / 2 ? best : -1;
}

void sequencerCheck(Window win, const std::string& dir, const std::string& size,
                    const std::vector<Line>& lines, Report& report) {
    const Grid grid(win);
    const auto hats = starting(lines, "down 46"), basses = starting(lines, "down 35");
    report.expect(hats.size() >= 2 && basses.size() >= 2, "the set steps do not play twice");
    report.expect(starting(lines, "up 46").empty(), "the tap pressed the pad as well as the cell");
    if (hats.size() < 2 || basses.size() < 2) return;
    report.expect(hats[0].frame >= 30 && hats[0].frame <= 31, "46 does not play on the frame after its tap");
    report.expect(basses[0].frame >= 60 && basses[0].frame <= 61,
                  "35 does not play on the frame after its tap");
    // Steps between the second 46 and the second 35, and the loop's length in steps.
    int between = 0, loop = 0;
    for (const Line& line : starting(lines, "step ")) {
        if (line.frame > hats[1].frame && line.frame <= basses[1].frame) ++between;
        if (line.frame > basses[0].frame && line.frame <= hats[1].frame) ++loop;
        const int column = std::atoi(line.text.c_str() + 5);
        report.expect(valueAfter(line.text, "head") == grid.x(column),
                      "the play head is not over column " + std::to_string(column) + ": " + line.text);
    }
    report.expect(between == 2, "46 comes " + std::to_string(between) + " steps before 35, not 2");
    report.expect(loop == 22, "the loop from column 2 to column 0 took " + std::to_string(loop) + " steps");
    const int loopFrames = hats[1].frame - hats[0].frame;
    report.expect(std::abs(loopFrames - (24 * 333 - 333 * 2 + 116) * 60 / 1000) < 40,
                  "the loop took " + std::to_string(loopFrames) + " frames");
    const Picture one(shot(dir, "sequencer", size, 1)), two(shot(dir, "sequencer", size, 2));
    const int a = headX(one, win, grid), b = headX(two, win, grid);
    report.expect(a >= 0 && b >= 0, "no play head in the screenshots");
    report.expect(std::abs(b - a - grid.cw) <= 1,
                  "the play head moved " + std::to_string(b - a) + " px, not a column");
    report.expect(!starting(lines, "strings 65 60 57 53 48 41").empty(),
                  "the chord F does not retune the strings");
    report.expect(!starting(lines, "down 60").empty(), "the scrolling piano's middle C does not sound");
    report.expect(!starting(lines, "layout two pads").empty(), "the two-pad layout is not shown");
    for (int n = 3; n <= 5; ++n)
        report.expect(Picture(shot(dir, "sequencer", size, n)).loaded, "shot missing");
}

// A showcase: its script and its check.
struct Showcase {
    const char* name;  // as named on the command line
    void (*script)(Window, const std::string&, const std::string&);
    void (*check)(Window, const std::string&, const std::string&, const std::vector<Line>&, Report&);
};

const Showcase kShowcases[] = {
    {"staff", staffScript, staffCheck},
    {"staff-game", gameScript, gameCheck},
    {"staff-drums", drumScript, drumCheck},
    {"flute", fluteScript, fluteCheck},
    {"sequencer", sequencerScript, sequencerCheck},
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const Showcase* showcase = nullptr;
    for (const Showcase& one : kShowcases)
        if (args.size() >= 4 && args[1] == one.name) showcase = &one;
    const Window win = args.size() >= 3 ? parseSize(args[2]) : Window{};
    if (showcase && win.w > 0 && args[0] == "script" && args.size() == 4) {
        showcase->script(win, args[3], args[2]);
        return 0;
    }
    if (showcase && win.w > 0 && args[0] == "check" && args.size() == 5) {
        Report report;
        showcase->check(win, args[3], args[2], readLines(args[4]), report);
        std::printf("%s at %s checked, %d problems\n", showcase->name, args[2].c_str(), report.failures);
        return report.failures ? 1 : 0;
    }
    std::fprintf(stderr, "usage: %s script NAME WxH DIR | check NAME WxH DIR OUTPUT\n", argv[0]);
    return 2;
}
