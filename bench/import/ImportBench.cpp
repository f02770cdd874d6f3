// Import with melody detection of generated 16-channel songs against libsmf's bare parse of the same
// bytes, including a song with one note that is never closed among its thousands.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <smf.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>

#include "MelodyCode.h"
#include "MidiParserEx.h"
#include "SongGenerator.h"

namespace {

// The songs: 4 and 10 minutes, and 10 minutes with a note-on that no note-off ends.
enum SongKind { kFourMinutes, kTenMinutes, kOpenNote };
const char* const kSongNames[] = {"4 min", "10 min", "10 min + open note"};

// song with one more track holding a lone note-on at clock 0.
midibench::Song withOpenNote(midibench::Song song) {
    const unsigned char track[] = {'M',  'T',  'r', 'k', 0,    0,    0,    8,
                                   0x00, 0x93, 100, 64,  0x00, 0xFF, 0x2F, 0x00};
    song.bytes.insert(song.bytes.end(), std::begin(track), std::end(track));
    int tracks = (song.bytes[10] << 8 | song.bytes[11]) + 1;
    song.bytes[10] = static_cast<unsigned char>(tracks >> 8);
    song.bytes[11] = static_cast<unsigned char>(tracks);
    ++song.notes;
    return song;
}

const midibench::Song& songOf(int kind) {
    static std::map<int, midibench::Song> songs;
    auto it = songs.find(kind);
    if (it != songs.end()) return it->second;
    midibench::Song song = midibench::GenerateSong(kind == kFourMinutes ? 4 : 10);
    return songs.emplace(kind, kind == kOpenNote ? withOpenNote(song) : song).first->second;
}

// Sends the importer's time-signature lines to /dev/null while it is timed.
class QuietStdout {
public:
    QuietStdout() : saved(dup(1)) {
        std::fflush(stdout);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }

private:
    int saved;  // the real standard output
};

// What the song player does with a song whose melody is not known: detection, then import.
int importSong(const midibench::Song& song) {
    MidiParserEx parser;
    if (!parser.parseMidiBuffer(song.bytes, MelodyCode::kDetect, false, false)) return -1;
    return parser.getEventMan().length();
}

// Milliseconds per iteration of each side by song, from the last (the measured) run of each benchmark.
std::map<int, double> oursMs, libsmfMs;

// Runs body for every iteration of state and records its mean time in out[kind].
template <class Body>
void timed(benchmark::State& state, std::map<int, double>& out, Body body) {
    const int kind = int(state.range(0));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body(songOf(kind));
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    out[kind] = spent.count() / double(state.iterations());
}

void BM_Import(benchmark::State& state) {
    QuietStdout quiet;
    timed(state, oursMs, [](const midibench::Song& song) { benchmark::DoNotOptimize(importSong(song)); });
}

void BM_Libsmf(benchmark::State& state) {
    timed(state, libsmfMs, [](const midibench::Song& song) {
        smf_t* smf = smf_load_from_memory(song.bytes.data(), int(song.bytes.size()));
        benchmark::DoNotOptimize(smf);
        if (smf) smf_delete(smf);
    });
}

BENCHMARK(BM_Import)->Arg(kFourMinutes)->Arg(kTenMinutes)->Arg(kOpenNote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libsmf)->Arg(kFourMinutes)->Arg(kTenMinutes)->Arg(kOpenNote)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int kind : {kFourMinutes, kTenMinutes, kOpenNote}) {
        QuietStdout quiet;
        if (songOf(kind).bytes.empty() || importSong(songOf(kind)) <= 0) return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-20s %9s %8s %9s %10s %6s\n", "song", "size (KB)", "notes", "ours ms", "libsmf ms",
                "ratio");
    for (int kind : {kFourMinutes, kTenMinutes, kOpenNote}) {
        if (!oursMs.contains(kind) || !libsmfMs.contains(kind)) continue;  // filtered out
        const midibench::Song& song = songOf(kind);
        std::printf("%-20s %9.1f %8d %9.3f %10.3f %6.2f\n", kSongNames[kind], song.bytes.size() / 1024.0,
                    song.notes, oursMs[kind], libsmfMs[kind], oursMs[kind] / libsmfMs[kind]);
    }
    std::printf("goal: ours / libsmf <= 2\n");
    benchmark::Shutdown();
    return 0;
}
