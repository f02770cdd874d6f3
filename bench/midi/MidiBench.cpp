// Parse-and-walk time of our MIDI library against libsmf's loader, for 1-, 4- and 10-minute songs.
#include <benchmark/benchmark.h>
#include <smf.h>

#include <cstdio>
#include <map>
#include <string>

#include "MidiTestSupport.h"
#include "SongGenerator.h"
#include "midi/MIDISequencer.h"

using namespace tonwell;

namespace {

const int kMinutes[] = {1, 4, 10};

const midibench::Song& SongOf(int minutes) {
    static std::map<int, midibench::Song> songs;
    auto it = songs.find(minutes);
    if (it == songs.end()) it = songs.emplace(minutes, midibench::GenerateSong(minutes)).first;
    return it->second;
}

// What the game does with a song: a block the stream takes over, the multitrack reader, the full walk.
long ParseAndWalk(const std::vector<unsigned char>& file) {
    MIDIMultiTrack mt;
    if (!miditest::Read(file, &mt).ok) return -1;
    MIDISequencer seq(&mt);
    seq.GoToTimeMs(0);
    long events = 0;
    int track;
    MIDITimedBigMessage msg;
    while (seq.GetNextEvent(&track, &msg)) ++events;
    return events;
}

void BM_Ours(benchmark::State& state) {
    const midibench::Song& song = SongOf(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ParseAndWalk(song.bytes));
}

void BM_Libsmf(benchmark::State& state) {
    const midibench::Song& song = SongOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        smf_t* smf = smf_load_from_memory(song.bytes.data(), static_cast<int>(song.bytes.size()));
        benchmark::DoNotOptimize(smf);
        if (smf) smf_delete(smf);
    }
}

BENCHMARK(BM_Ours)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libsmf)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);

// The console report, keeping each run's time per iteration for the closing table.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) ms[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ms;  // real time per iteration by benchmark name
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int minutes : kMinutes)
        if (SongOf(minutes).bytes.empty() || ParseAndWalk(SongOf(minutes).bytes) < 0) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-8s %10s %8s %10s %11s %7s\n", "song", "size (KB)", "notes", "ours ms", "libsmf ms",
                "ratio");
    for (int minutes : kMinutes) {
        const std::string arg = "/" + std::to_string(minutes);
        const auto ours = reporter.ms.find("BM_Ours" + arg), smf = reporter.ms.find("BM_Libsmf" + arg);
        if (ours == reporter.ms.end() || smf == reporter.ms.end()) continue;
        const midibench::Song& song = SongOf(minutes);
        std::printf("%2d min   %10.1f %8d %10.3f %11.3f %7.2f\n", minutes, song.bytes.size() / 1024.0,
                    song.notes, ours->second, smf->second, ours->second / smf->second);
    }
    benchmark::Shutdown();
    return 0;
}
