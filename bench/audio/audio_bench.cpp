// Sound engine: main-thread chord cost (the bank's first call included), the time from a call to the
// device, and the mixing load of chords and sampled voices beside FluidSynth rendering the chords alone.
#include <fluidsynth.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SampleFiles.h"
#include "SampleTable.h"
#include "SideBySide.h"
#include "TWMidiPlayEngine.h"

namespace {

constexpr const char* kBankPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int kRate = 44100;
constexpr int kBlock = 256;            // frames the mixer renders at a time
constexpr int kStep = 64;              // frames between two looks at the clip events, as the mixer does
constexpr int kRounds = 2000;          // chords timed per chord size
constexpr int kLoadSeconds = 20;       // audio mixed for the load figures
constexpr int kLoadClips = 16;         // chords sounding through the load run
constexpr int kLoadVoices = 16;        // sampled notes sounding through it
constexpr int kLoadChordNotes = 3;     // notes of each of those chords
constexpr double kLatencyGoalMs = 12;  // from a call to the device
constexpr int kSustained[kLoadClips] = {16, 17, 18, 19, 20, 21, 22, 23, 48, 49, 50, 51, 52, 53, 54, 89};

double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// An engine on a sound system that only this thread mixes.
std::unique_ptr<TWMidiPlayEngine> offlineEngine() {
    setenv("MELVARIN_AUDIO", "offline", 1);
    auto engine = std::make_unique<TWMidiPlayEngine>();
    engine->initEngine(kBankPath);
    return engine;
}

void mixFrames(TWMidiPlayEngine& engine, int frames) {
    std::vector<float> out(size_t(frames) * 2);
    engine.getSystem()->mix(out.data(), unsigned(frames));
}

// A chord as the player sounds one: its notes, the staged clip, then playing it.
void playChord(TWMidiPlayEngine& engine, int notes, int program, long durationMs, int lowest) {
    engine.addNoteBegin();
    for (int i = 0; i < notes; ++i) engine.addNote(lowest + 4 * i, 100, program, durationMs, 0, 127, i == 0);
    engine.prepareSoundAllNotes();
    engine.playReadySound();
}

// Milliseconds of the first chord after the engine starts, right away or after the start-up's half second.
double firstChordMs(bool afterStartUp) {
    auto engine = offlineEngine();
    if (afterStartUp) usleep(500000);
    auto start = std::chrono::steady_clock::now();
    playChord(*engine, 5, 0, 500, 48);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Milliseconds of one chord on the main thread, mean and 99th percentile.
void chordCost(int notes, double& mean, double& p99) {
    auto engine = offlineEngine();
    playChord(*engine, notes, 0, 500, 48);  // the first waits for the bank (see firstChordMs)
    std::vector<double> ms;
    for (int i = 0; i < kRounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        playChord(*engine, notes, 0, 500, 48);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        mixFrames(*engine, kBlock);
        engine->noteUpdateFlute(0.0f);
    }
    std::sort(ms.begin(), ms.end());
    mean = 0;
    for (double m : ms) mean += m / double(ms.size());
    p99 = ms[ms.size() * 99 / 100];
}

// Frames from the call (made offset frames into a block) to the first non-zero sample: a piano note, or
// the flute's note 69 when anchor is given.
int framesToSound(int offset, const std::string& anchor) {
    auto engine = offlineEngine();
    mixFrames(*engine, kBlock + offset);
    if (anchor.empty()) {
        engine->playMidiNote(69, 100, 500, 0, 0);
    } else {
        engine->playNoteFlute(131, 69, anchor.c_str(), 1000);
    }
    int frames = 0;
    for (float s[2]; frames < kRate; ++frames) {
        engine->getSystem()->mix(s, 1);
        if (s[0] != 0 || s[1] != 0) break;
    }
    return frames;
}

// Seconds of one core spent mixing kLoadSeconds of the sustained chords, with or without the voices.
double ourLoad(bool withVoices, const std::string& anchor) {
    auto engine = offlineEngine();
    for (int c = 0; c < kLoadClips; ++c) playChord(*engine, kLoadChordNotes, kSustained[c], 61000, 48 + c);
    for (int v = 0; withVoices && v < kLoadVoices; ++v) {
        engine->playNoteFlute(131, 45 + 3 * v, anchor.c_str(),
                              kLoadSeconds * 1000 + 1000);  // every flute file
    }
    std::vector<float> block(kBlock * 2);
    double start = threadSeconds();
    for (int frames = 0; frames < kLoadSeconds * kRate; frames += kBlock) {
        engine->getSystem()->mix(block.data(), kBlock);
    }
    return threadSeconds() - start;
}

// Seconds of one core FluidSynth alone spends rendering the same chords, each on channels of its own.
double peerLoad() {
    // Set up as the sound layer sets up its synth.
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.midi-channels", 256);
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, kBankPath, 1);
    for (int c = 0; c < kLoadClips; ++c) {
        for (int i = 0; i < kLoadChordNotes; ++i) {
            fluid_synth_program_change(synth, c * 16 + i, kSustained[c]);
            fluid_synth_noteon(synth, c * 16 + i, 48 + c + 4 * i, 100);
        }
    }
    std::vector<float> left(kStep), right(kStep);
    double start = threadSeconds();
    for (int frames = 0; frames < kLoadSeconds * kRate; frames += kStep) {
        fluid_synth_write_float(synth, kStep, left.data(), 0, 1, right.data(), 0, 1);
    }
    double spent = threadSeconds() - start;
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return spent;
}

// The flute's sample files as seamless sines in a fresh directory; the path the engine is given.
std::string writeFluteSamples(const std::string& dir) {
    SampleTable flute = SampleTable::forInstrument(131);
    for (int row = 0; row < flute.sampleCount; ++row) {
        const NoteSetting& s = flute.noteSettings[row];
        enginetest::writeSineSample(dir + flute.fileNames[row], s.baseNote, s.loopStart, s.loopEnd,
                                    s.loopEnd + 4000);
    }
    return dir + "flute.wav";
}

void row(const char* label, const std::string& ours, const std::string& peer, const std::string& goal) {
    std::printf("%-56s %12s %12s %12s\n", label, ours.c_str(), peer.c_str(), goal.c_str());
}

std::string format(const char* pattern, double value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

int main() {
    if (access(kBankPath, R_OK) != 0) {
        std::printf("audio_bench: %s is missing (Debian package timgm6mb-soundfont)\n", kBankPath);
        return 1;
    }
    char pattern[] = "/tmp/melvarin-bench-XXXXXX";
    std::string dir = std::string(mkdtemp(pattern)) + "/";
    std::string anchor = writeFluteSamples(dir);

    row("measure", "ours", "FluidSynth", "goal");
    double cold = firstChordMs(false), warm = firstChordMs(true);
    row("first 5-note chord right after the engine starts", format("%.3f ms", cold), "-", "-");
    row("first 5-note chord after start-up (0.5 s)", format("%.3f ms", warm), "-", "< 0.2 ms");
    for (int notes : {1, 5, 15}) {
        double mean, p99;
        chordCost(notes, mean, p99);
        char label[80];
        std::snprintf(label, sizeof label, "%d-note chord: clip, createSound, playSound (mean)", notes);
        row(label, format("%.4f ms", mean), "-", "< 0.2 ms");
        std::snprintf(label, sizeof label, "%d-note chord: clip, createSound, playSound (99th pct)", notes);
        row(label, format("%.4f ms", p99), "-", "< 0.2 ms");
    }
    // At a block boundary the call is heard in the next block, so the best case is the sound's own attack;
    // the block the call lands in may add up to one block more.
    int clipBest = framesToSound(0, ""), clipWorst = clipBest, voiceWorst = 0;
    for (int offset : {0, 1, 128, 255}) {
        clipWorst = std::max(clipWorst, framesToSound(offset, ""));
        voiceWorst = std::max(voiceWorst, framesToSound(offset, anchor));
    }
    row("playMidiNote at a block boundary: the synth's attack", format("%.0f frames", clipBest), "-", "-");
    row("playMidiNote to first sample (worst)", format("%.0f frames", clipWorst), "-",
        format("<= %.0f frames", clipBest + kBlock));
    row("playNoteFlute to first sample (worst)", format("%.0f frames", voiceWorst), "-",
        format("<= %.0f frames", kBlock));

    // A call is heard from the block after it; the device then holds one block of its own.
    // The bank's piano sample opens with silence of its own (the attack row): left out of the goal's figure.
    row("playMidiNote call to the device (worst), attack included",
        format("%.1f ms", 1000.0 * (clipWorst + kBlock) / kRate), "-", "-");
    row("playMidiNote call to the device (worst), attack left out",
        format("%.1f ms", 1000.0 * (clipWorst - clipBest + kBlock) / kRate), "-",
        format("<= %.0f ms", kLatencyGoalMs));
    row("playNoteFlute call to the device (worst)", format("%.1f ms", 1000.0 * (voiceWorst + kBlock) / kRate),
        "-", format("<= %.0f ms", kLatencyGoalMs));

    // Seconds of a core per second of sound, each side timed in turn, round after round.
    auto peer = [] { return 1000.0 * peerLoad() / kLoadSeconds; };
    std::vector<bench::Row> rows;
    rows.emplace_back(
        "mix: 16 chords + 16 sampled voices (per mille of a core)",
        [&anchor] { return 1000.0 * ourLoad(true, anchor) / kLoadSeconds; }, peer, 1.15);
    rows.emplace_back(
        "mix: 16 chords alone (per mille of a core)",
        [&anchor] { return 1000.0 * ourLoad(false, anchor) / kLoadSeconds; }, peer, 1.15);
    bool holds = bench::runSideBySide(rows, "FluidSynth alone", 0);
    double fullShare = rows[0].oursMs.median() / 10, worstShare = rows[0].oursMs.high() / 10;
    std::printf(
        "mixing 16 chords + 16 sampled voices: %.2f %% of a core (worst round %.2f %%), goal <= 5 %%: %s\n",
        fullShare, worstShare, worstShare <= 5 ? "holds" : "MISSED");
    std::printf("mixer / FluidSynth alone <= 1.15: %s\n", holds ? "holds" : "MISSED");
    std::filesystem::remove_all(dir);
    return 0;
}
