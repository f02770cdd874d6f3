// Checks a headless run of the notes showcase: its printed lines (variants, columns, pool sizes, touches)
// and its screenshots (ink where the listed sprites are, their fire, bars and clocks, an empty end).
// Usage: notes_showcase_check CASE LINES WIDTH HEIGHT [PNG FRAME]...
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/InkProbe.h"
#include "stage/FileUtils.h"
#include "stage/Image.h"

namespace {

// A note sprite as a "coming" line or a frame's "sprite" line gives it.
struct Sprite {
    std::string variant;  // class name
    int note = 0, time = 0;
    int duration = 0;    // ms (frame reports only)
    float x = 0, y = 0;  // in points from the bottom-left
    bool hit = false;    // a frame's sprite that has been hit
};

// One frame's report: the clock and the sprites on screen.
struct Frame {
    int clock = 0;
    std::vector<Sprite> sprites;
};

// What the printed lines say.
struct Run {
    std::vector<Sprite> coming;              // every shown coming note, in order
    std::vector<int> pools;                  // pool size printed with each coming note
    std::map<int, Frame> frames;             // by frame number
    std::vector<std::string> touches;        // "plays N at T" or "plays nothing", in order
    std::vector<std::pair<int, int>> jumps;  // clock jumps
    float stopX = 0, stopY = 0;              // the keyboard's stop line, when one is shown
    bool complete = false;                   // the song completed
};

int failures = 0;

void fail(const std::string& what) {
    std::fprintf(stderr, "FAIL: %s\n", what.c_str());
    ++failures;
}

Run readRun(const std::string& path) {
    Run run;
    std::ifstream in(path);
    std::string line;
    Frame* frame = nullptr;
    while (std::getline(in, line)) {
        char variant[64] = {}, state[16] = {}, keys[16] = {};
        Sprite s;
        int number = 0, clock = 0, pool = 0, a = 0, b = 0;
        if (std::sscanf(line.c_str(), "coming %d at %d: %63s at (%f, %f) %15s pool %d", &s.note, &s.time,
                        variant, &s.x, &s.y, state, &pool) == 7) {
            s.variant = variant;
            if (std::string(state) == "shown") run.coming.push_back(s);
            run.pools.push_back(pool);
        } else if (std::sscanf(line.c_str(), "frame %d clock %d pool %d", &number, &clock, &pool) == 3) {
            frame = &run.frames[number];
            frame->clock = clock;
        } else if (frame && std::sscanf(line.c_str(), "sprite %63s %d at %d for %d (%f, %f) %15s", variant,
                                        &s.note, &s.time, &s.duration, &s.x, &s.y, state) == 7) {
            s.variant = variant;
            s.hit = std::string(state) == "hit";
            frame->sprites.push_back(s);
        } else if (line.rfind("touch ", 0) == 0) {
            run.touches.push_back(line.substr(line.find("plays")));
        } else if (std::sscanf(line.c_str(), "clock jump %d to %d", &a, &b) == 2) {
            run.jumps.emplace_back(a, b);
        } else if (std::sscanf(line.c_str(), "keyboard %15s stop line (%f, %f)", keys, &run.stopX,
                               &run.stopY) == 3) {
        } else if (line.rfind("complete", 0) == 0) {
            run.complete = true;
        }
    }
    return run;
}

// The rules of one case.
struct Case {
    const char* name;
    const char* variant;  // every shown note is of this class
    int columnBase;       // columns from this note (0: no column rule)
    int columnCount;      // columns across the window
};

const Case kCases[] = {
    {"piano", "NoteSpriteBubble", 30, 70},      {"harp", "NoteSpriteCircle", 35, 61},
    {"guitar", "NoteSpriteGuitarStar", 0, 0},   {"flute", "NoteSpriteFlute", 35, 65},
    {"clock", "NoteSpriteFluteCircle", 35, 60}, {"playback", "NoteSpriteStar", 35, 60},
    {"octave", "NoteSpriteBlock", 0, 0},        {"drums", "NoteSpriteDrum", 0, 0},
    {"tap", "NoteSpriteBubble", 30, 70},
};

// At most as many sprites as the song has notes in some 7.5 s.
void checkPool(const Run& run) {
    size_t most = 0;
    for (const Sprite& from : run.coming) {
        size_t count = std::count_if(run.coming.begin(), run.coming.end(), [&](const Sprite& s) {
            return s.time >= from.time && s.time < from.time + 7500;
        });
        most = std::max(most, count);
    }
    for (int pool : run.pools)
        if (size_t(pool) > most)
            fail("pool of " + std::to_string(pool) + " over the " + std::to_string(most) + " notes of 7.5 s");
}

void checkVariantsAndColumns(const Run& run, const Case& rule, int width, float uiScale) {
    if (run.coming.empty()) fail("no note was shown");
    std::set<int> drumColumns;
    float cx = width * 0.75f, step = uiScale * 35;  // the drum kit is run in the time-limited demonstration
    for (int k = -3; k <= 4; ++k) drumColumns.insert(int(cx + k * step));
    for (const Sprite& s : run.coming) {
        std::string where = "note " + std::to_string(s.note) + " at " + std::to_string(s.time);
        if (s.variant != rule.variant) fail(where + " is a " + s.variant);
        if (rule.columnCount) {
            int x = int(std::min(std::max(s.note - rule.columnBase, 0), rule.columnCount) * float(width) /
                        rule.columnCount);
            if (int(s.x) != x)
                fail(where + " at x " + std::to_string(int(s.x)) + ", not its column " + std::to_string(x));
        }
        if (std::string(rule.name) == "drums" && !drumColumns.count(int(s.x)))
            fail(where + " at x " + std::to_string(int(s.x)) + ", no drum column");
    }
}

// The sprites of every reported frame: hit bubbles and drums go after their flight, held ones stay put.
void checkFrames(const Run& run, const Case& rule) {
    std::map<std::pair<int, int>, float> stringY;  // guitar: each note keeps to its string
    for (const auto& [number, frame] : run.frames) {
        for (const Sprite& s : frame.sprites) {
            std::string where = "frame " + std::to_string(number) + " note " + std::to_string(s.note);
            if (s.hit && s.variant == "NoteSpriteBubble" && frame.clock - s.time > 700)
                fail(where + " still shown long after its hit");
            // A coming guitar star slides along its string, no further than the stop line.
            if (s.variant == "NoteSpriteGuitarStar" && !s.hit) {
                auto [it, fresh] = stringY.emplace(std::make_pair(s.note, s.time), s.y);
                if (!fresh && std::fabs(it->second - s.y) > 1) fail(where + " left its string");
                if (s.x > run.stopX + 1) fail(where + " past the stop line");
            }
        }
    }
    if (std::string(rule.name) == "octave") {
        bool landed = false;
        for (const auto& [number, frame] : run.frames)
            for (const Sprite& s : frame.sprites) landed = landed || std::fabs(s.y - run.stopY) <= 2;
        if (!landed) fail("no block reached the stop line");
    }
}

// The sparks of a fire: red.
bool red(stage::Color4B c) {
    return c.r > 60 && c.g < c.r / 2 && c.b < c.r / 2;
}

// The lit dots of a countdown ring: yellow.
bool yellow(stage::Color4B c) {
    return c.r > 100 && c.g > 100 && c.b < c.r / 2;
}

// Whether a coming sprite is drawn: on screen, and for the kinds that stay transparent until their beam,
// within its beam time.
bool shows(const Sprite& s, int clock, const stage::Image& image) {
    if (s.x < 0 || s.y < 0 || s.x >= image.getWidth() || s.y >= image.getHeight()) return false;
    int remain = s.time - clock;
    // The report comes after the timer moved the clock on; the sprites were drawn by the frame before.
    remain += 20;
    if (s.variant == "NoteSpriteCircle") return remain < 600;
    if (s.variant == "NoteSpriteFluteCircle") return remain < 1000;
    if (s.variant == "NoteSpriteStar") return remain < 1800;
    return true;
}

// Ink where the frame's sprites are, and the case's own marks around them.
void checkShot(const Run& run, const Case& rule, const std::string& png, int number, float uiScale) {
    std::vector<uint8_t> bytes;
    stage::Image image;
    if (!stage::FileUtils::shared()->readFile(png, bytes) || !image.initWithBytes(bytes)) {
        fail("no screenshot " + png);
        return;
    }
    FramePixels pixels(image.getWidth(), image.getHeight(), image.getPixels());
    auto it = run.frames.find(number);
    if (it == run.frames.end()) {
        fail("no report of frame " + std::to_string(number));
        return;
    }
    const Frame& frame = it->second;
    std::string name = std::string(rule.name);
    float box = 10 * uiScale;
    for (const Sprite& s : frame.sprites) {
        std::string where = png + " note " + std::to_string(s.note) + " at " + std::to_string(s.time);
        if (!s.hit && shows(s, frame.clock, image) &&
            pixels.ink(stage::Rect(s.x - box, s.y - box, 2 * box, 2 * box)).count == 0)
            fail(where + ": no ink");
        // Held: hit and not yet at its end (the automatic play releases it there).
        bool longHeld = s.hit && s.duration > 500 && frame.clock - s.time < s.duration - 50;
        if (name == "flute" && longHeld) {
            // The fire's red sparks stream sideways from the held note, beyond its own pictures.
            Ink side = pixels.ink(stage::Rect(s.x + 6 * box, s.y - box / 2, 10 * box, box), red);
            if (side.count == 0) fail(where + ": no fire beside the held note");
        }
        // The countdown ring of a long held note, 50 points out, fills counterclockwise from the right: once
        // three quarters are lit it is probed on the lower diagonals, where neither the fire (level with the
        // note) nor the neighbouring notes reach.
        int held = frame.clock - s.time;
        if (name == "clock" && s.hit && s.duration > 500 && held > 0.75f * s.duration && held < s.duration) {
            float d = 35 * uiScale, half = 6 * uiScale;
            for (float side : {-1.0f, 1.0f}) {
                Ink dots = pixels.ink(stage::Rect(s.x + side * d - half, s.y - d - half, 2 * half, 2 * half),
                                      yellow);
                if (dots.count == 0) fail(where + ": no clock ring around the held note");
            }
        }
    }
    if (name == "flute") {
        // The highest coming long note has nothing above it but its own bar.
        const Sprite* top = nullptr;
        for (const Sprite& s : frame.sprites)
            if (!s.hit && s.duration > 500 && s.y < image.getHeight() - 6 * box && (!top || s.y > top->y))
                top = &s;
        if (top && pixels.ink(stage::Rect(top->x - 4, top->y + 2.5f * box, 8, 2 * box)).count == 0)
            fail(png + ": no long-note bar above the coming flute note " + std::to_string(top->note));
    }
}

// After the song: no note sprite listed and nothing left in the note area but the spin point's glow.
void checkEnd(const Run& run, const std::string& png, int number, int width, int height) {
    auto it = run.frames.find(number);
    if (it == run.frames.end()) return fail("no report of the last frame " + std::to_string(number));
    if (!it->second.sprites.empty())
        fail("stale sprites at the end: " + std::to_string(it->second.sprites.size()));
    std::vector<uint8_t> bytes;
    stage::Image image;
    if (!stage::FileUtils::shared()->readFile(png, bytes) || !image.initWithBytes(bytes))
        return fail("no screenshot " + png);
    FramePixels pixels(image.getWidth(), image.getHeight(), image.getPixels());
    // The lower half of the note area, below the spin point's glow.
    Ink low = pixels.ink(stage::Rect(0, 0.35f * height, float(width), 0.2f * height));
    if (low.count > 0)
        fail("stale ink at the end in the lower note area: " + std::to_string(low.count) + " pixels");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s CASE LINES WIDTH HEIGHT [PNG FRAME]... [end PNG FRAME]\n", argv[0]);
        return 2;
    }
    std::string name = argv[1];
    const Case* rule = nullptr;
    for (const Case& c : kCases)
        if (name == c.name) rule = &c;
    if (!rule) return std::fprintf(stderr, "unknown case %s\n", argv[1]), 2;
    Run run = readRun(argv[2]);
    int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    float uiScale = std::min(width, height) / 480.0f;
    checkPool(run);
    checkVariantsAndColumns(run, *rule, width, uiScale);
    checkFrames(run, *rule);
    for (int i = 5; i + 1 < argc; i += 2) {
        std::string png = argv[i];
        int frame = std::atoi(argv[i + 1]);
        if (png.find("-end") != std::string::npos)
            checkEnd(run, png, frame, width, height);
        else
            checkShot(run, *rule, png, frame, uiScale);
    }
    if (name == "tap") {
        // The tap lands on the earliest coming bubble: it plays, and the clock jumps to its time + 1.
        if (run.touches.empty() || run.touches[0].rfind("plays nothing", 0) == 0)
            fail("the tap played nothing");
        int note = 0, time = 0;
        if (!run.touches.empty() &&
            std::sscanf(run.touches[0].c_str(), "plays %d at %d", &note, &time) == 2) {
            bool jumped =
                std::any_of(run.jumps.begin(), run.jumps.end(), [&](auto j) { return j.second == time + 1; });
            if (!jumped) fail("no clock jump to " + std::to_string(time + 1));
        }
    }
    if (failures == 0)
        std::printf("%s: %zu notes shown, %zu frames reported: ok\n", argv[1], run.coming.size(),
                    run.frames.size());
    return failures == 0 ? 0 : 1;
}
