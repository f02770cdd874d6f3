// Runs the desktop host on the "lanes" developer scene with a generated script and checks the printed
// score codes and the screenshots: `lane_host_check RUN HOST OUTDIR WxH`, RUN one of lanes, keys, demo.
#include <stdio.h>

#include <algorithm>
#include <cstdio>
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

// Where the lanes lie in a window of that size, as the scene lays them out (origin bottom-left).
struct Lanes {
    int width, height;  // window
    float left() const { return width > height ? width / 2.0f - int(0.9f * height) / 2 : 0; }
    float laneWidth() const { return (width > height ? int(0.9f * height) : width) / 6.0f; }
    int centre(int lane) const { return int(left() + lane * laneWidth() + int(laneWidth()) / 2); }
    int dueY() const { return int(0.05f * height + int(0.9f * height) / 6) + int(0.9f * height / 8) / 2; }
    float speed() const { return 0.9f * height / 3000; }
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
    explicit ScriptWriter(const Lanes& lanes) : lanes(lanes) {}
    // The first frame whose inputs see the clock at or after ms.
    int frameAt(int ms) const { return base + (ms - clock + kMsPerFrame - 1) / kMsPerFrame; }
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
        const bool early = clock + kMsPerFrame * (frame - base) < noteMs;
        base = frame + 1;
        clock = noteMs + 1 + (early ? 0 : kMsPerFrame);
    }

    Lanes lanes;
    std::ostringstream out;
    int base = 2, clock = 0;  // the clock seen at frame `base`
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
    s.tapLane(chord, 5, noteAt(6).ms, 2);
    const int hold = s.frameAt(noteAt(7).ms);
    s.hold(hold, hold + 130, 3, noteAt(7).ms);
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

// Falling blocks in lanes 0, 1 and 2 at 1584 ms, none in lane 4; the hit line across lane 4.
std::vector<Probe> fallingProbes(const Lanes& l) {
    const int y0 = int((2000 - 1584) * l.speed()) + l.dueY();
    const int step = int(1000 * l.speed());
    const int hitLine = int(0.05f * l.height + int(0.9f * l.height) / 6);
    auto box = [&](int lane, int y) {
        return std::vector<int>{l.centre(lane) - 20, y - 20, l.centre(lane) + 20, y + 20};
    };
    std::vector<Probe> probes;
    for (int lane = 0; lane < 2; ++lane) {
        auto b = box(lane, y0 + lane * step);
        probes.push_back({"block in lane " + std::to_string(lane), b[0], b[1], b[2], b[3], true, true});
    }
    auto empty = box(4, y0);
    probes.push_back({"empty lane 4", empty[0], empty[1], empty[2], empty[3], true, false});
    probes.push_back({"hit line", l.centre(4) - 20, hitLine - 3, l.centre(4) + 20, hitLine + 4, false, true});
    return probes;
}

// Light where the first block was just hit (burst or finger), in lane 0 around the hit line.
std::vector<Probe> hitProbes(const Lanes& l) {
    const int y = l.dueY();
    return {{"hit effect in lane 0", l.centre(0) - 30, y - 60, l.centre(0) + 30, y + 60, false, true}};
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

int run(const std::string& name, const std::string& host, const std::string& outDir,
        const std::string& size) {
    Lanes lanes{};
    if (std::sscanf(size.c_str(), "%dx%d", &lanes.width, &lanes.height) != 2) return 2;
    const std::string prefix = outDir + "/lanes-" + name + "-" + size;
    const std::string song = outDir + "/lanes-song.mid";
    const importtest::Bytes bytes = lanehost::songBytes();
    std::ofstream(song, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    Run plan;
    if (name == "lanes")
        plan = lanesRun(lanes, prefix);
    else if (name == "demo")
        plan = demoRun(lanes, prefix);
    else
        return 2;
    std::ofstream(prefix + ".script") << plan.script;
    const std::string command = "MELVARIN_AUDIO=offline '" + host + "' --headless --size " + size +
                                " --writable '" + prefix + "-home' --frames " + std::to_string(kFrames) +
                                " --script '" + prefix + ".script' --open 'lanes:" + song + "," + plan.args +
                                "' > '" + prefix + ".log'" + " && cat '" + prefix + ".log'";
    std::vector<std::string> lines;
    if (!runHost(command, lines)) {
        std::cerr << "the host run failed: " << command << "\n";
        return 1;
    }
    const std::vector<int> codes = codesOf(lines);
    bool ok = codesMatch(plan.expected, codes);
    if (!ok) std::cerr << "codes: " << listOf(codes) << "\nwanted: " << listOf(plan.expected) << "\n";
    ok = checkShot(plan.shots[0], fallingProbes(lanes)) && ok;
    ok = checkShot(plan.shots[1], hitProbes(lanes)) && ok;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5) return run(argv[1], argv[2], argv[3], argv[4]);
    std::cerr << "usage: lane_host_check lanes|demo HOST OUTDIR WxH\n";
    return 2;
}
