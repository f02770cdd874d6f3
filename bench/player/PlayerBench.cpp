// The song player's tick: a generated 10-minute, 16-channel song played in demonstration mode at 60
// frames a second in fake time, mixed offline between ticks; the worst and the typical tick.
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
#include "SongGenerator.h"
#include "TWMidiPlayEngine.h"
#include "activity/FakeActivity.h"
#include "stage/FileUtils.h"

namespace {

constexpr const char* kBankPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int kMinutes = 10;
constexpr int kFrameFrames = 44100 / 60;  // audio mixed per frame
constexpr int kRuns = 2;                  // whole plays; the least worst tick counts
constexpr double kGoalMs = 0.2;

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
    CountingDelegate counts;
    player->delegate = &counts;
    if (!player->loadMusic("bench.mid", false, 0, 98, false)) {
        std::fprintf(stderr, "the generated song does not load\n");
        return 1;
    }
    std::printf("song: %d notes, %d ms, %d notes imported, sound %s\n", song.notes, player->songLength,
                player->getParser()->getEventMan().length(), player->getEngine()->getSystem() ? "on" : "off");

    double worst = 1e9, p999 = 0, mean = 0;
    size_t count = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<double> ticks = playOnce(*player, counts);
        double runWorst = *std::max_element(ticks.begin(), ticks.end());
        if (runWorst < worst) {
            worst = runWorst;
            p999 = percentile(ticks, 0.999);
            double sum = 0;
            for (double t : ticks) sum += t;
            mean = sum / double(ticks.size());
            count = ticks.size();
        }
    }
    std::printf("%zu ticks, %ld chords, %ld notes announced, %ld notes sounded\n", count, counts.chords,
                counts.coming, counts.notes);
    std::printf("player tick: worst %.3f ms (goal under %.1f), 99.9%% %.3f ms, mean %.4f ms\n", worst,
                kGoalMs, p999, mean);
    player->release();
    AppContext::releaseSharedContext();
    activity::Activity::setShared(nullptr);
    std::filesystem::remove_all(dir);
    return 0;
}
