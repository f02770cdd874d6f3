// The song player's tick: a generated 10-minute, 16-channel song played in demonstration mode at 60
// frames a second in fake time, mixed offline between ticks. The first play after start-up and every warm
// play after it count: the worst tick of each, and the typical tick.
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AppContext.h"
#include "MidiEventMan.h"
#include "MidiParserEx.h"
#include "PianoPlayer.h"
#include "SideBySide.h"
#include "SongGenerator.h"
#include "TWMidiPlayEngine.h"
#include "activity/FakeActivity.h"
#include "stage/FileUtils.h"

namespace {

constexpr const char* kBankPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int kMinutes = 10;
constexpr int kFrameFrames = 44100 / 60;  // audio mixed per frame
constexpr double kGoalMs = 0.2;
// What the game's start-up takes at least (splash and start menu) before the first song can play: the
// sound bank loads in the background meanwhile.
constexpr useconds_t kStartUpMicroseconds = 500000;

// Counts what the scenes would receive, as a delegate does.
class CountingDelegate : public PianoPlayerDelegate {
public:
    long chords = 0, coming = 0, notes = 0;
    bool complete = false;
    void playNoteStart() override { ++chords; }
    void playNoteNotify(MidiEvent*) override { ++notes; }
    void playComingNoteNotify(MidiEvent*) override { ++coming; }
    void playEvent(int type, int, int) override { complete = complete || type == PlayerEventComplete; }
};

// CPU time of this thread, so that a tick the system preempts is not counted long.
double threadMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Milliseconds of every tick of one whole play.
std::vector<double> playOnce(PianoPlayer& player, CountingDelegate& counts) {
    std::vector<double> ticks;
    std::vector<float> audio(size_t(kFrameFrames) * 2);
    FMOD::System* system = player.getEngine()->getSystem();
    player.setAutoPlay(PlayModeDemo);
    player.startPlay(false);
    counts = CountingDelegate();
    while (!counts.complete) {
        double begin = threadMs();
        player.timerUpdate(1.0f / 60);
        ticks.push_back(threadMs() - begin);
        if (system) system->mix(audio.data(), kFrameFrames);
    }
    return ticks;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

}  // namespace

int main() {
    char pattern[] = "/tmp/melvarin-player-bench-XXXXXX";
    std::string dir = std::string(mkdtemp(pattern)) + "/";
    activity::FakeActivity host;
    activity::Activity::setShared(&host);
    stage::FileUtils::shared()->setWritablePath(dir);
    stage::FileUtils::shared()->setSearchPaths({dir});
    setenv("MELVARIN_AUDIO", "offline", 1);

    midibench::Song song = midibench::GenerateSong(kMinutes);
    std::string path = dir + "bench.mid";
    if (song.bytes.empty() || !AppContext::writeFileReplacing(path, song.bytes.data(), song.bytes.size())) {
        std::fprintf(stderr, "cannot write the generated song\n");
        return 1;
    }
    AppContext* context = AppContext::sharedContext();
    auto* player = new PianoPlayer(context);
    player->init(access(kBankPath, R_OK) == 0 ? kBankPath : "");
    usleep(kStartUpMicroseconds);
    CountingDelegate counts;
    player->delegate = &counts;
    if (!player->loadMusic("bench.mid", false, 0, 98, false)) {
        std::fprintf(stderr, "the generated song does not load\n");
        return 1;
    }
    std::printf("song: %d notes, %d ms, %d notes imported, sound %s\n", song.notes, player->songLength,
                player->getParser()->getEventMan().length(), player->getEngine()->getSystem() ? "on" : "off");

    // Every play's worst tick, 99.9th percentile and mean; the first play is the first after start-up.
    std::vector<double> worsts, p999s, means;
    size_t count = 0;
    for (int run = 0; run <= bench::roundsWanted(); ++run) {
        std::vector<double> ticks = playOnce(*player, counts);
        worsts.push_back(*std::max_element(ticks.begin(), ticks.end()));
        p999s.push_back(percentile(ticks, 0.999));
        double sum = 0;
        for (double t : ticks) sum += t;
        means.push_back(sum / double(ticks.size()));
        count = ticks.size();
    }
    std::printf("%zu ticks a play, %ld chords, %ld notes announced, %ld notes sounded\n", count,
                counts.chords, counts.coming, counts.notes);
    bench::Figures warm{std::vector<double>(worsts.begin() + 1, worsts.end())};
    bench::Figures warm999{std::vector<double>(p999s.begin() + 1, p999s.end())};
    bench::Figures warmMean{std::vector<double>(means.begin() + 1, means.end())};
    std::printf("%-44s %8s %22s %10s %s\n", "row (ms)", "first", "warm: median [range]", "goal", "holds");
    std::printf("%-44s %8.3f %8.3f [%5.3f - %5.3f] %10s %s\n", "worst tick of a play", worsts[0],
                warm.median(), warm.low(), warm.high(), "< 0.2",
                worsts[0] < kGoalMs && warm.high() < kGoalMs ? "yes" : "NO");
    std::printf("%-44s %8.3f %8.3f [%5.3f - %5.3f]\n", "99.9th percentile tick", p999s[0], warm999.median(),
                warm999.low(), warm999.high());
    std::printf("%-44s %8.4f %8.4f [%5.4f - %5.4f]\n", "mean tick", means[0], warmMean.median(),
                warmMean.low(), warmMean.high());
    player->release();
    AppContext::releaseSharedContext();
    activity::Activity::setShared(nullptr);
    std::filesystem::remove_all(dir);
    return 0;
}
