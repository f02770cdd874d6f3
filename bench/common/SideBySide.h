// Side-by-side timing: ours and the peer interleaved, round after round, each round's time the mean of
// repeated runs; every row printed with its median and range over the rounds, its goal and whether it holds.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// One timed run: answers the milliseconds of its measured part (set-up and clean-up left out).
using TimedRun = std::function<double()>;

// Times `run` from now to the end of `body`.
template <class Body>
double millisecondsOf(Body body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A round's figure for each side of a row, and their summary.
struct Figures {
    std::vector<double> rounds;  // ms per run, one mean per round

    double median() const {
        std::vector<double> sorted = rounds;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    }
    double low() const { return rounds.empty() ? 0 : *std::min_element(rounds.begin(), rounds.end()); }
    double high() const { return rounds.empty() ? 0 : *std::max_element(rounds.begin(), rounds.end()); }
};

// A row: our run and the peer's, with the most our median may be of the peer's.
struct Row {
    Row(std::string what, TimedRun oursRun, TimedRun peerRun, double most)
        : name(std::move(what)), ours(std::move(oursRun)), peer(std::move(peerRun)), goal(most) {}

    std::string name;        // what is measured
    TimedRun ours;           // our side
    TimedRun peer;           // the peer's side
    double goal;             // ours / peer at most this
    Figures oursMs, peerMs;  // the rounds of each side
};

// Rounds from the environment (BENCH_ROUNDS), at least 5.
inline int roundsWanted() {
    const char* text = std::getenv("BENCH_ROUNDS");
    return std::max(5, text ? std::atoi(text) : 5);
}

// Mean ms of `run` over repeats adding up to at least `minimumMs` (and at least 3 runs).
inline double meanOf(const TimedRun& run, double minimumMs) {
    double total = 0;
    int runs = 0;
    while (runs < 3 || total < minimumMs) {
        total += run();
        ++runs;
    }
    return total / runs;
}

// Runs every row's two sides in turn, round after round, then prints the table; true when every goal holds.
inline bool runSideBySide(std::vector<Row>& rows, const char* peerName, double minimumMs = 200) {
    const int rounds = roundsWanted();
    for (int r = 0; r < rounds; ++r) {
        for (Row& row : rows) {
            // Alternate which side goes first, so neither always runs on a warmed cache.
            bool oursFirst = r % 2 == 0;
            for (int side = 0; side < 2; ++side) {
                bool ours = (side == 0) == oursFirst;
                (ours ? row.oursMs : row.peerMs)
                    .rounds.push_back(meanOf(ours ? row.ours : row.peer, minimumMs));
            }
        }
    }
    std::printf("\n%d rounds, interleaved; ms per run: median [low - high]\n", rounds);
    std::printf("%-52s %26s %26s %7s %6s %s\n", "row", "ours", peerName, "ratio", "goal", "holds");
    bool all = true;
    for (const Row& row : rows) {
        double ratio = row.oursMs.median() / row.peerMs.median();
        bool holds = ratio <= row.goal;
        all = all && holds;
        std::printf("%-52s %8.3f [%7.3f - %7.3f] %8.3f [%7.3f - %7.3f] %7.2f %6.2f %s\n", row.name.c_str(),
                    row.oursMs.median(), row.oursMs.low(), row.oursMs.high(), row.peerMs.median(),
                    row.peerMs.low(), row.peerMs.high(), ratio, row.goal, holds ? "yes" : "NO");
    }
    return all;
}

}  // namespace bench
