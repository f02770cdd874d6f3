// Runs the desktop host on the "lanes" developer scene with a generated script and checks the printed
// score codes and the screenshots: `lane_host_check RUN HOST OUTDIR WxH`, RUN one of lanes, keys, demo.
#include <stdio.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "LaneSong.h"
#include "stage/Image.h"

namespace {

// The headless host's song clock as an input of frame n sees it: 16 ms a frame, 0 at frame 2.
constexpr int kMsPerFrame = 16;
constexpr int kFrames = 780;  // the run ends after the long note and the song

// Where the lanes lie in a window of that size, as the scene lays them out (origin bottom-left): over 0.9
// of the height, or above the keyboard in the keyboard style.
struct Lanes {
    int width, height;  // window
    bool keys = false;  // keyboard style
    bool landscape() const { return width > height; }
    float keysHigh() const { return keys ? (landscape() ? 0.4f * height : 0.5f * width) : 0; }
    float areaWidth() const { return landscape() ? float(int(0.9f * height)) : float(width); }
    float areaHeight() const { return keys ? height - keysHigh() : 0.9f * height; }
    float bottom() const { return keys ? keysHigh() : 0.05f * height; }
    float left() const { return (width - areaWidth()) / 2; }
    float laneWidth() const { return areaWidth() / 6; }
    int centre(int lane) const { return int(left() + lane * laneWidth() + int(laneWidth()) / 2); }
    int hitLine() const { return int(bottom() + int(areaHeight() / 6)); }
    int dueY() const { return hitLine() + int(areaHeight() / 8) / 2; }
    float speed() const { return areaHeight() / 3000; }
};

// Where each pitch class's key is pressed (window pixels from the top) and the clock of every frame, read
// from the log of a run without input (keys never move the clock).
struct Keys {
    int x[12] = {}, y[12] = {};  // per pitch class
    std::vector<int> clock;      // the clock logged by each of the scene's frames
};

// One run: the scene's arguments, the script and the codes it must print.
struct Run {
    std::string args;                // after "lanes:SONG,"
    std::string script;              // the host script
    std::vector<int> expected;       // the codes, in order
    std::vector<std::string> shots;  // screenshot names, checked by the run's probe
};

// A script writer that follows the clock through the taps' jumps to their notes.
class ScriptWriter {
public:
    explicit ScriptWriter(const Lanes& lanes, const std::vector<int>* logged = nullptr)
        : lanes(lanes), logged(logged) {}
    // The first frame whose inputs see the clock at or after ms (those of frame n see what the scene
    // logged in its frame n - 1).
    int frameAt(int ms) const {
        if (!logged) return base + (ms - clock + kMsPerFrame - 1) / kMsPerFrame;
        const auto at = std::lower_bound(logged->begin(), logged->end(), ms);
        return int(at - logged->begin()) + 1;
    }
    // A touch down (and up one frame later) on the lane's block of the note at noteMs (the due height
    // without one); a hit moves the clock to the note + 1 ms.
    int tapLane(int frame, int lane, int noteMs = -1, int id = 1) {
        const int y = blockY(frame, noteMs);
        out << "at " << frame << " down " << id << " " << lanes.centre(lane) << " " << y << "\n";
        out << "at " << frame + 1 << " up " << id << " " << lanes.centre(lane) << " " << y << "\n";
        if (noteMs >= 0) jump(frame, noteMs);
        return frame;
    }
    // A touch kept down from frame to `until` on the block of the note at noteMs.
    void hold(int frame, int until, int lane, int noteMs) {
        const int y = blockY(frame, noteMs);
        out << "at " << frame << " down 1 " << lanes.centre(lane) << " " << y << "\n";
        out << "at " << until << " up 1 " << lanes.centre(lane) << " " << y << "\n";
        jump(frame, noteMs);
    }
    // A key of the pitch class pressed at frame and let go at `until`.
    void press(const Keys& keys, int frame, int until, int pitch, int id = 1) {
        out << "at " << frame << " down " << id << " " << keys.x[pitch] << " " << keys.y[pitch] << "\n";
        out << "at " << until << " up " << id << " " << keys.x[pitch] << " " << keys.y[pitch] << "\n";
    }
    // A tap at window point (x, y from the top).
    void tapAt(int frame, int x, int y) { out << "at " << frame << " tap " << x << " " << y << "\n"; }
    // Where (from the window's top) the block of the note at noteMs is at frame: below its due height
    // by its lateness.
    int blockY(int frame, int noteMs) const {
        const int late = noteMs < 0 ? 0 : clock + kMsPerFrame * (frame - base) - noteMs;
        return lanes.height - lanes.dueY() + int(late * lanes.speed());
    }
    // A screenshot after the frame.
    void shot(int frame, const std::string& file) { out << "at " << frame << " screenshot " << file << "\n"; }
    std::string text() const { return out.str(); }

private:
    // A hit at frame moves the clock to the note + 1 ms; when the note's chord was still to come, the
    // player's next tick only plays it and the clock stands for that frame.
    void jump(int frame, int noteMs) {
        if (frame != jumpFrame) jumpFrame = frame, seen = clock + kMsPerFrame * (frame - base);
        const bool early = seen < noteMs;
        base = frame + 1;
        clock = noteMs + 1 + (early ? 0 : kMsPerFrame);
    }

    Lanes lanes;
    const std::vector<int>* logged;  // the clock by frame of a run without jumps, or null for the model
    std::ostringstream out;
    int base = 2, clock = 0;       // the clock seen at frame `base`
    int jumpFrame = -1, seen = 0;  // the frame of the last hit and the clock its inputs saw
};

const lanehost::SongNote& noteAt(size_t i) {
    return lanehost::songNotes()[i];
}

// Lane taps: on time, 150 ms late, an empty lane, above the zone, a skipped block, a later block before an
// earlier one, a chord hit second note first, and the long note held.
Run lanesRun(const Lanes& lanes, const std::string& prefix) {
    ScriptWriter s(lanes);
    Run run{"2,0", "", {3020, 14, 6008, 2008, 7100, 3020, 8050, 3020, 3020, 3020}, {}};
    run.expected.insert(run.expected.end(), 7, 4005);
    s.shot(s.frameAt(1584), prefix + "-falling.png");
    const int first = s.tapLane(s.frameAt(noteAt(0).ms), 0, noteAt(0).ms);
    s.shot(first + 2, prefix + "-burst.png");
    const int late = s.tapLane(s.frameAt(noteAt(1).ms + 150), 1, noteAt(1).ms);
    s.tapLane(late + 12, 5);                              // nothing falls in lane 5 yet
    s.tapAt(late + 24, lanes.width / 2, 100);             // far above the zone
    s.tapLane(s.frameAt(noteAt(4).ms), 4, noteAt(4).ms);  // lane 2 was skipped, lane 3 is left behind
    const int chord = s.frameAt(noteAt(6).ms);
    s.tapLane(chord, 1, noteAt(6).ms, 1);  // the chord's second note first
    s.tapLane(chord, 5, noteAt(5).ms, 2);
    const int hold = s.frameAt(noteAt(7).ms);
    s.hold(hold, hold + 130, 3, noteAt(7).ms);
    run.script = s.text();
    run.shots = {prefix + "-falling.png", prefix + "-burst.png"};
    return run;
}

// Keys: on time, 150 ms late, a key nothing falls on, a skipped block, a later block before an earlier one
// (keys never mark blocks wrong, so both skipped ones are missed), a chord and the long note held.
Run keysRun(const Lanes& lanes, const Keys& keys, const std::string& prefix) {
    ScriptWriter s(lanes, &keys.clock);
    Run run{"2,1", "", {3020, 14, 6008, 7100, 3020, 7100, 3020, 3020, 3020}, {}};
    run.expected.insert(run.expected.end(), 7, 4005);
    s.shot(s.frameAt(1584), prefix + "-falling.png");
    const int first = s.frameAt(noteAt(0).ms);
    s.press(keys, first, first + 1, 0);
    s.shot(first + 2, prefix + "-burst.png");
    const int late = s.frameAt(noteAt(1).ms + 150);
    s.press(keys, late, late + 1, 1);
    s.press(keys, late + 12, late + 13, 11);
    const int later = s.frameAt(noteAt(4).ms);
    s.press(keys, later, later + 1, 4);
    const int chord = s.frameAt(noteAt(5).ms);
    s.press(keys, chord, chord + 1, 5, 1);
    s.press(keys, chord, chord + 1, 7, 2);
    const int hold = s.frameAt(noteAt(7).ms);
    s.press(keys, hold, hold + 130, 9);
    run.script = s.text();
    run.shots = {prefix + "-falling.png", prefix + "-burst.png"};
    return run;
}

// Demonstration: no input, every block hit as it comes due.
Run demoRun(const Lanes& lanes, const std::string& prefix) {
    ScriptWriter s(lanes);
    Run run{"4,0", "", std::vector<int>(8, -3), {}};  // kind 3 (PERFECT), any points
    run.expected.insert(run.expected.end(), 7, 4005);
    s.shot(s.frameAt(noteAt(0).ms + 40), prefix + "-finger.png");
    s.shot(s.frameAt(1584), prefix + "-falling.png");
    run.script = s.text();
    run.shots = {prefix + "-falling.png", prefix + "-finger.png"};
    return run;
}

// Runs the host, answers its stdout; false when it cannot be started or fails.
bool runHost(const std::string& command, std::vector<std::string>& lines) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) lines.emplace_back(buffer);
    return pclose(pipe) == 0;
}

// The codes of the "lanes: score CODE clock T" lines.
std::vector<int> codesOf(const std::vector<std::string>& lines) {
    std::vector<int> codes;
    for (const std::string& line : lines) {
        int code = 0, clock = 0;
        if (std::sscanf(line.c_str(), "lanes: score %d clock %d", &code, &clock) == 2) codes.push_back(code);
    }
    return codes;
}

// Codes match when equal, or for a negative expectation when the kind matches.
bool codesMatch(const std::vector<int>& expected, const std::vector<int>& got) {
    if (expected.size() != got.size()) return false;
    for (size_t i = 0; i < got.size(); ++i) {
        const bool same = expected[i] < 0 ? got[i] / 1000 == -expected[i] : got[i] == expected[i];
        if (!same) return false;
    }
    return true;
}

std::string listOf(const std::vector<int>& codes) {
    std::string text;
    for (int code : codes) text += (text.empty() ? "" : " ") + std::to_string(code);
    return text;
}

// Bright pixels in a box given bottom-left based; `orange` counts only the blocks' orange.
int inkIn(const stage::Image& image, int x0, int y0, int x1, int y1, bool orange) {
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(image.getHeight(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.getWidth(), x1); ++x) {
            const uint8_t* p =
                image.getPixels().data() + (size_t(image.getHeight() - 1 - y) * image.getWidth() + x) * 4;
            const bool lit = orange ? p[0] > 150 && p[1] > 60 && p[2] < 100 : p[0] + p[1] + p[2] > 150;
            count += lit;
        }
    return count;
}

// One pixel check: what it looks for and how much of it.
struct Probe {
    std::string what;    // for the report
    int x0, y0, x1, y1;  // box, GL pixels from the bottom-left
    bool orange;         // block orange rather than any light
    bool present;        // must be there (else must be absent)
};

// The columns the probes look at: where the first two notes fall, and one where nothing falls early on.
struct Columns {
    int first, second, empty;  // x in window pixels
};

Columns columnsOf(const Lanes& l, const Keys& keys) {
    if (l.keys) return {keys.x[0], keys.x[1], keys.x[5]};
    return {l.centre(0), l.centre(1), l.centre(4)};
}

// At 1584 ms the first two blocks fall in their columns, none in the empty one, which the hit line crosses.
std::vector<Probe> fallingProbes(const Lanes& l, const Columns& c) {
    const int y0 = int((2000 - 1584) * l.speed()) + l.dueY();
    const int y1 = y0 + int(1000 * l.speed());
    const int hit = l.hitLine();
    return {
        {"first block", c.first - 20, y0 - 20, c.first + 20, y0 + 20, true, true},
        {"second block", c.second - 20, y1 - 20, c.second + 20, y1 + 20, true, true},
        {"empty column", c.empty - 20, y0 - 20, c.empty + 20, y0 + 20, true, false},
        {"hit line", c.empty - 20, hit - 3, c.empty + 20, hit + 4, false, true},
    };
}

// Light where the first block was just hit (burst or finger), around its due place.
std::vector<Probe> hitProbes(const Lanes& l, const Columns& c) {
    const int y = l.dueY();
    return {{"hit effect", c.first - 30, y - 60, c.first + 30, y + 60, false, true}};
}

// Checks one screenshot; prints what fails.
bool checkShot(const std::string& file, const std::vector<Probe>& probes) {
    stage::Image image;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!image.initWithBytes(bytes)) {
        std::cerr << "cannot read screenshot " << file << "\n";
        return false;
    }
    bool ok = true;
    for (const Probe& p : probes) {
        const int ink = inkIn(image, p.x0, p.y0, p.x1, p.y1, p.orange);
        if ((ink > 20) == p.present) continue;
        std::cerr << file << ": " << p.what << (p.present ? " missing" : " unexpected") << " (" << ink
                  << " pixels)\n";
        ok = false;
    }
    return ok;
}

// The host command of one run, its output in the log file and then on stdout.
std::string hostCommand(const std::string& host, const std::string& size, const std::string& prefix,
                        int frames, const std::string& open) {
    // In a sanitizer build the host runs without the leak checker, which crashes on the GL driver's
    // thread-local storage at exit; memory errors still end the run. The lane tests check leaks.
    return "MELVARIN_AUDIO=offline LP_NUM_THREADS=0 ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" '" + host +
           "' --headless --size " + size + " --writable '" + prefix + "-home' --frames " +
           std::to_string(frames) + " --script '" + prefix + ".script' --open 'lanes:" + open + "' > '" +
           prefix + ".log' && cat '" + prefix + ".log'";
}

// The keys' places from a run's "lanes: key PITCH X Y" lines (GL points), as window pixels, and its clock.
bool readKeys(const std::string& command, const Lanes& lanes, Keys& keys) {
    std::vector<std::string> lines;
    if (!runHost(command, lines)) return false;
    int found = 0;
    for (const std::string& line : lines) {
        int frame = 0, clock = 0, pitch = 0, x = 0, y = 0;
        if (std::sscanf(line.c_str(), "lanes: frame %d clock %d", &frame, &clock) == 2) {
            if (frame == int(keys.clock.size())) keys.clock.push_back(clock);
            continue;
        }
        if (std::sscanf(line.c_str(), "lanes: key %d %d %d", &pitch, &x, &y) != 3 || pitch < 0 || pitch > 11)
            continue;
        keys.x[pitch] = x;
        // Black keys are pressed where they are aimed at, white ones low, below the black keys.
        const bool black = pitch == 1 || pitch == 3 || pitch == 6 || pitch == 8 || pitch == 10;
        keys.y[pitch] = lanes.height - (black ? y : int(lanes.keysHigh() / 6));
        ++found;
    }
    return found == 12;
}

int run(const std::string& name, const std::string& host, const std::string& outDir,
        const std::string& size) {
    Lanes lanes{};
    if (std::sscanf(size.c_str(), "%dx%d", &lanes.width, &lanes.height) != 2) return 2;
    lanes.keys = name == "keys";
    const std::string prefix = outDir + "/lanes-" + name + "-" + size;
    // Every run starts from fresh settings, as a first start of the game does.
    std::filesystem::remove_all(prefix + "-home");
    // Each run writes its own copy: runs of other sizes and styles go on side by side.
    const std::string song = prefix + "-song.mid";
    const importtest::Bytes bytes = lanehost::songBytes();
    std::ofstream(song, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    Keys keys;
    if (lanes.keys) {
        std::ofstream(prefix + ".script") << "";
        if (!readKeys(hostCommand(host, size, prefix, kFrames, song + ",2,1"), lanes, keys)) {
            std::cerr << "the keyboard's keys were not logged\n";
            return 1;
        }
    }
    Run plan;
    if (name == "lanes")
        plan = lanesRun(lanes, prefix);
    else if (name == "demo")
        plan = demoRun(lanes, prefix);
    else if (name == "keys")
        plan = keysRun(lanes, keys, prefix);
    else
        return 2;
    std::ofstream(prefix + ".script") << plan.script;
    const std::string command = hostCommand(host, size, prefix, kFrames, song + "," + plan.args);
    std::vector<std::string> lines;
    if (!runHost(command, lines)) {
        std::cerr << "the host run failed: " << command << "\n";
        return 1;
    }
    const std::vector<int> codes = codesOf(lines);
    bool ok = codesMatch(plan.expected, codes);
    if (!ok) std::cerr << "codes: " << listOf(codes) << "\nwanted: " << listOf(plan.expected) << "\n";
    const Columns columns = columnsOf(lanes, keys);
    ok = checkShot(plan.shots[0], fallingProbes(lanes, columns)) && ok;
    ok = checkShot(plan.shots[1], hitProbes(lanes, columns)) && ok;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5) return run(argv[1], argv[2], argv[3], argv[4]);
    std::cerr << "usage: lane_host_check lanes|keys|demo HOST OUTDIR WxH\n";
    return 2;
}
