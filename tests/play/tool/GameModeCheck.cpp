// The helper of the game-mode host check: seeds and reads the settings of a writable directory,
// plans the taps of a played run from a demonstration's play log, and checks the logs and node
// dumps of the runs. Every failed check prints why and exits with 1.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "MyUserDataUtils.h"
#include "PlayLogReader.h"
#include "stage/FileUtils.h"
#include "stage/UserDefault.h"

namespace {

constexpr int kLaneX0 = 40, kLaneStep = 80;  // lane centres in window pixels at 480 wide
constexpr int kHitY = 630;                   // low in a due block (script y, from the top)
constexpr int kHighHitY = 560;               // high in a due block, above an older block of its lane
constexpr int kTooEarlyY = 300;              // above the hit zone
constexpr int kPlayButtonY = 507;            // "Play" on the menu

// One node of a dump.
struct DumpNode {
    std::string kind;  // class name
    std::string name;  // node name, "-" for none
    bool shown = false;
    std::string text;  // label text
};

int failures = 0;

// Notes a failed check.
void check(bool ok, const std::string& what) {
    if (ok) return;
    std::cerr << "gamemode check: " << what << "\n";
    ++failures;
}

std::vector<LogLine> only(const std::vector<LogLine>& lines, const std::string& kind) {
    std::vector<LogLine> picked;
    for (const LogLine& line : lines)
        if (line.kind == kind) picked.push_back(line);
    return picked;
}

std::vector<DumpNode> readDump(const std::string& path) {
    std::vector<DumpNode> nodes;
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) {
        std::istringstream words(text);
        DumpNode node;
        float x = 0, y = 0;
        int shown = 0;
        words >> node.kind >> node.name >> x >> y >> shown;
        node.shown = shown == 1;
        size_t open = text.find('"');
        if (open != std::string::npos) node.text = text.substr(open + 1, text.rfind('"') - open - 1);
        nodes.push_back(node);
    }
    check(!nodes.empty(), "no dump at " + path);
    return nodes;
}

// Whether a shown node of the dump has this text (or, with an empty text, this kind).
bool shows(const std::vector<DumpNode>& nodes, const std::string& text, const std::string& kind = "") {
    for (const DumpNode& node : nodes)
        if (node.shown && (kind.empty() ? node.text == text : node.kind == kind)) return true;
    return false;
}

// The text of the first node named `name`.
std::string textNamed(const std::vector<DumpNode>& nodes, const std::string& name) {
    for (const DumpNode& node : nodes)
        if (node.name == name) return node.text;
    return "";
}

// Points the working directory's settings at `dir`.
void openSettings(const std::string& dir) {
    stage::FileUtils::shared()->setWritablePath(dir.back() == '/' ? dir : dir + "/");
    MyUserDataUtils::readSettingsFromFile();
}

int setting(const std::string& dir, const char* key) {
    openSettings(dir);
    return stage::UserDefault::shared()->getIntegerForKey(key, 0);
}

// seed DIR: total 1000, the stage counter at album 3, song 9, and the app already rated (so no
// rate prompt covers the result panel).
int seed(const std::string& dir) {
    openSettings(dir);
    stage::UserDefault::shared()->setIntegerForKey("key100", 1000);
    stage::UserDefault::shared()->setIntegerForKey("key200", 209);
    stage::UserDefault::shared()->setIntegerForKey("key6666", 1);
    MyUserDataUtils::saveSettingsToFile();
    return 0;
}

// One planned tap and the codes it must log.
struct Tap {
    int frame;
    int x, y;
    std::vector<int> codes;
};

// The lane of a note and its centre.
int laneX(int note) {
    return kLaneX0 + kLaneStep * (note % 6);
}

// The first gap between notes i and i + 1 from `from` on that leaves a lane free for 1.5 s both
// ways; answers the note index and sets the lane's x.
size_t emptyLaneGap(const std::vector<LogLine>& notes, size_t from, int& x) {
    for (size_t i = from; i + 1 < notes.size(); ++i) {
        int at = std::stoi(notes[i].values[0]);
        for (int lane = 0; lane < 6; ++lane) {
            bool free = true;
            for (const LogLine& other : notes) {
                int ms = std::stoi(other.values[0]);
                if (std::abs(ms - at) < 1500 && std::stoi(other.values[1]) % 6 == lane) free = false;
            }
            if (!free) continue;
            x = kLaneX0 + kLaneStep * lane;
            return i;
        }
    }
    return notes.size();
}

// plan DRYLOG SCRIPT EXPECTED: the played run's script and its expected score codes. Every note is
// tapped in its lane one frame after it sounded, except: the first is skipped (its next note's hit
// reports it as HIT WRONG!), the last falls (MISS A NOTE!), and mid-song one tap lands above the
// hit zone (TOO EARLY) and one on a lane with no block near (HIT NOTHING!).
int plan(const std::string& dryLog, const std::string& scriptPath, const std::string& expectedPath) {
    std::vector<LogLine> notes = only(readLog(dryLog), "note");
    check(notes.size() == 220,
          "the demonstration sounded " + std::to_string(notes.size()) + " melody notes, not 220");
    // A demonstration books nothing and ends in the pause panel.
    check(only(readLog(dryLog), "end").empty(), "the demonstration booked its score");
    check(shows(readDump("learn_end.txt"), "Resume"), "the demonstration did not end in the pause panel");
    if (notes.size() < 20) return 1;
    std::vector<Tap> taps;
    for (size_t i = 1; i + 1 < notes.size(); ++i) {
        int frame = notes[i].frame + 1, note = std::stoi(notes[i].values[1]);
        // The first note's block still lies low in the lane: tap above it.
        if (i == 1)
            taps.push_back({frame, laneX(note), kHighHitY, {3020, 8050}});
        else
            taps.push_back({frame, laneX(note), kHitY, {3020}});
    }
    size_t middle = notes.size() / 2;
    taps.push_back({(notes[middle].frame + notes[middle + 1].frame) / 2, 240, kTooEarlyY, {2008}});
    int emptyX = 0;
    size_t gap = emptyLaneGap(notes, middle + 10, emptyX);
    check(gap < notes.size(), "no lane is free for 3 s");
    if (gap >= notes.size()) return 1;
    taps.push_back({(notes[gap].frame + notes[gap + 1].frame) / 2, emptyX, kHitY, {6008}});
    std::stable_sort(taps.begin(), taps.end(), [](const Tap& a, const Tap& b) { return a.frame < b.frame; });
    int lastFrame = notes.back().frame;
    std::ofstream script(scriptPath), expected(expectedPath);
    script << "at 10 tap 240 " << kPlayButtonY << "\n";
    for (const Tap& tap : taps) {
        script << "at " << tap.frame << " tap " << tap.x << " " << tap.y << "\n";
        for (int code : tap.codes) expected << code << "\n";
    }
    expected << 7100 << "\n";
    script << "at " << notes[middle].frame << " screenshot gamemode_passed_run.png\n"
           << "at " << notes[middle].frame << " dump passed_run.txt\n";
    // The last block falls out and the song completes about 2 s after the last note; the panel says
    // PASSED for a second, then counts the total up.
    int panel = lastFrame + 150;
    script << "at " << panel << " dump passed_panel.txt\n"
           << "at " << panel + 250 << " screenshot gamemode_passed_panel.png\n"
           << "at " << panel + 250 << " dump passed_total.txt\n"
           << "at " << panel + 260 << " tap 37 37\n"
           << "at " << panel + 270 << " key menu\n"
           << "at " << panel + 310 << " dump passed_after.txt\n";
    std::printf("%zu taps, last note at frame %d\n", taps.size(), lastFrame);
    return 0;
}

// The score codes of a log.
std::vector<int> codesOf(const std::vector<LogLine>& lines) {
    std::vector<int> codes;
    for (const LogLine& line : only(lines, "score")) codes.push_back(std::stoi(line.values[0]));
    return codes;
}

// check-pass LOG EXPECTED WRITABLE: the played run against its plan, dumps and settings.
int checkPass(const std::string& logPath, const std::string& expectedPath, const std::string& dir) {
    std::vector<LogLine> lines = readLog(logPath);
    std::vector<int> expected;
    std::ifstream in(expectedPath);
    for (int code; in >> code;) expected.push_back(code);
    std::vector<int> codes = codesOf(lines);
    check(codes == expected, "the score codes differ from the plan (" + std::to_string(codes.size()) +
                                 " logged, " + std::to_string(expected.size()) + " planned)");
    for (size_t i = 0; i < std::min(codes.size(), expected.size()); ++i)
        if (codes[i] != expected[i]) {
            check(false, "code " + std::to_string(i) + " is " + std::to_string(codes[i]) + ", planned " +
                             std::to_string(expected[i]));
            break;
        }
    std::vector<LogLine> scores = only(lines, "score"), ends = only(lines, "end");
    check(ends.size() == 1, std::to_string(ends.size()) + " end lines, not one");
    if (scores.empty() || ends.size() != 1) return 1;
    const LogLine& last = scores.back();
    check(last.values[2] == "1", "the run ends with " + last.values[2] + " lives, not 1");
    check(ends[0].values[0] == "passed", "the run was not passed");
    int runScore = std::stoi(ends[0].values[1]);
    check(ends[0].values[1] == last.values[1], "the booked score differs from the last running score");
    std::vector<DumpNode> panel = readDump("passed_panel.txt"), total = readDump("passed_total.txt");
    check(textNamed(panel, "score") == last.values[1], "the score label shows " + textNamed(panel, "score"));
    check(textNamed(panel, "life") == last.values[2], "the life label shows " + textNamed(panel, "life"));
    check(shows(panel, "!!!! PASSED !!!!"), "the panel does not say PASSED");
    check(shows(total, "Total Score"), "the panel does not say Total Score");
    check(shows(total, std::to_string(1000 + runScore)), "the panel does not show the total");
    check(shows(total, "Next"), "the panel has no Next");
    check(shows(readDump("passed_after.txt"), "Total Score"),
          "the pause button or menu key closed the panel");
    check(setting(dir, "key100") == 1000 + runScore, "key100 is " + std::to_string(setting(dir, "key100")));
    check(setting(dir, "key200") == 300, "key200 is " + std::to_string(setting(dir, "key200")));
    return 0;
}

// check-fail LOG WRITABLE: the run without taps.
int checkFail(const std::string& logPath, const std::string& dir) {
    std::vector<LogLine> lines = readLog(logPath);
    std::vector<LogLine> scores = only(lines, "score"), ends = only(lines, "end");
    check(scores.size() == 4, std::to_string(scores.size()) + " score lines, not 4");
    for (size_t i = 0; i < scores.size() && i < 4; ++i) {
        check(scores[i].values[0] == "7100", "score line " + std::to_string(i) + " is not 7100");
        check(scores[i].values[2] == std::to_string(3 - int(i)), "life after miss " + std::to_string(i));
    }
    check(ends.size() == 1 && ends[0].values == std::vector<std::string>{"failed", "-400", "600"},
          "the end line is not \"end failed -400 600\"");
    std::vector<DumpNode> panel = readDump("failed_panel.txt");
    check(shows(panel, "!!!! FAILED !!!!"), "the panel does not say FAILED");
    check(!shows(panel, "Next"), "a failed run offers Next");
    check(shows(readDump("failed_after.txt"), "!!!! FAILED !!!!"),
          "the pause button or menu key closed the panel");
    check(shows(readDump("failed_replay.txt"), "", "PlayModeMenu"), "Replay does not give a fresh menu");
    check(setting(dir, "key100") == 600, "key100 is " + std::to_string(setting(dir, "key100")));
    check(setting(dir, "key200") == 209, "key200 is " + std::to_string(setting(dir, "key200")));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = 2;
    if (args.size() == 2 && args[0] == "seed") status = seed(args[1]);
    if (args.size() == 4 && args[0] == "plan") status = plan(args[1], args[2], args[3]);
    if (args.size() == 4 && args[0] == "check-pass") status = checkPass(args[1], args[2], args[3]);
    if (args.size() == 3 && args[0] == "check-fail") status = checkFail(args[1], args[2]);
    if (status == 2)
        std::cerr << "usage: gamemode_check seed DIR | plan DRYLOG SCRIPT EXPECTED | "
                     "check-pass LOG EXPECTED DIR | check-fail LOG DIR\n";
    return failures > 0 ? 1 : status;
}
