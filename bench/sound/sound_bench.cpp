// createSound + playSound on the main thread, playSound to first sound and to the device, and the mixing
// load of 16 clips and 16 streams beside FluidSynth rendering the clips alone, in interleaved rounds.
#include <fluidsynth.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "SoundRecipes.h"
#include "sound/MidiClip.h"

namespace {

using soundtest::chordClip;
using soundtest::kBankPath;
using soundtest::kBlock;
using soundtest::kRate;

constexpr int kStep = 64;            // frames between two looks at the events, as the mixer does
constexpr int kCreateRounds = 2000;  // createSound + playSound pairs timed per clip size
constexpr int kLoadSeconds = 20;     // audio mixed for the load figures
constexpr int kLoadClips = 16, kLoadStreams = 16;
constexpr double kLatencyGoalMs = 12;  // from a call to the device

double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

FMOD::System* offlineSystem() {
    FMOD::System* system = nullptr;
    FMOD_System_Create(&system);
    system->init(32, FMOD_INIT_OFFLINE, nullptr);
    return system;
}

FMOD::Sound* createClip(FMOD::System* system, const std::vector<uint8_t>& bytes) {
    FMOD_CREATESOUNDEXINFO info = soundtest::clipInfo(bytes);
    FMOD::Sound* sound = nullptr;
    system->createSound(reinterpret_cast<const char*>(bytes.data()), FMOD_OPENMEMORY | FMOD_SOFTWARE, &info,
                        &sound);
    return sound;
}

// Milliseconds of createSound + playSound, mean and 99th percentile, on a system nobody else mixes for.
void createAndPlayCost(int notes, double& mean, double& p99, double& first) {
    FMOD::System* system = offlineSystem();
    auto bytes = chordClip(notes, 0, 252);
    std::vector<float> block(kBlock * 2);
    // The first creation on a system loads the bank (unless a sound made without blocking began it).
    auto loading = std::chrono::steady_clock::now();
    createClip(system, bytes)->release();
    first = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loading).count();
    std::vector<double> ms;
    for (int i = 0; i < kCreateRounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        FMOD::Sound* sound = createClip(system, bytes);
        system->playSound(FMOD_CHANNEL_FREE, sound, false, nullptr);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        system->mix(block.data(), kBlock);
        sound->release();
        system->update();
    }
    std::sort(ms.begin(), ms.end());
    mean = 0;
    for (double m : ms) mean += m / double(ms.size());
    p99 = ms[ms.size() * 99 / 100];
    system->release();
}

// Frames from playSound (made at offset frames into a block) to the first non-zero sample.
int framesToSound(int program, int offset) {
    FMOD::System* system = offlineSystem();
    FMOD::Sound* sound = createClip(system, chordClip(1, program, 252));
    std::vector<float> out(size_t(kBlock + offset) * 2);
    system->mix(out.data(), unsigned(kBlock + offset));
    system->playSound(FMOD_CHANNEL_FREE, sound, false, nullptr);
    int frames = 0;
    for (float s[2]; frames < kRate; ++frames) {
        system->mix(s, 1);
        if (s[0] != 0 || s[1] != 0) break;
    }
    system->release();
    return frames;
}

// A synth set up like ours: same bank, rate and effects, as many MIDI channels.
fluid_synth_t* peerSynth(fluid_settings_t*& settings) {
    settings = new_fluid_settings();
    fluid_settings_setint(settings, "synth.midi-channels", 256);
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, kBankPath, 1);
    return synth;
}

// Frames from a note-on to FluidSynth's first non-zero sample when it renders alone.
int peerFramesToSound(int program) {
    fluid_settings_t* settings;
    fluid_synth_t* synth = peerSynth(settings);
    fluid_synth_program_change(synth, 0, program);
    fluid_synth_noteon(synth, 0, 48, 100);
    int frames = 0;
    for (float l, r; frames < kRate; ++frames) {
        fluid_synth_write_float(synth, 1, &l, 0, 1, &r, 0, 1);
        if (l != 0 || r != 0) break;
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return frames;
}

// The 16 clips of the load test: chords of that many notes, repeated the whole time, on 16 programs.
std::vector<std::vector<uint8_t>> loadClips(int notes) {
    std::vector<std::vector<uint8_t>> clips;
    uint32_t clocks = 263;  // about 0.5 s
    int repeats = int(kLoadSeconds / 0.5);
    for (int i = 0; i < kLoadClips; ++i) clips.push_back(chordClip(notes, i * 8, clocks, repeats));
    return clips;
}

// A stream source copying a precomputed tone, as a sampled voice copies its PCM.
struct ToneSource {
    std::vector<int16_t> pcm;  // one second of a tone
    size_t position = 0;       // next sample
};

FMOD_RESULT F_CALLBACK readTone(FMOD_SOUND* sound, void* data, unsigned int bytes) {
    void* user;
    reinterpret_cast<FMOD::Sound*>(sound)->getUserData(&user);
    auto* tone = static_cast<ToneSource*>(user);
    auto* out = static_cast<int16_t*>(data);
    for (unsigned i = 0; i < bytes / 2; ++i) out[i] = tone->pcm[tone->position++ % tone->pcm.size()];
    return FMOD_OK;
}

FMOD_RESULT F_CALLBACK seekTone(FMOD_SOUND* sound, int, unsigned int position, FMOD_TIMEUNIT) {
    void* user;
    reinterpret_cast<FMOD::Sound*>(sound)->getUserData(&user);
    static_cast<ToneSource*>(user)->position = position;
    return FMOD_OK;
}

// Seconds of one core spent mixing kLoadSeconds of the clips, with (or without) 16 streams at mixed rates.
double ourLoad(const std::vector<std::vector<uint8_t>>& clips, bool withStreams) {
    FMOD::System* system = offlineSystem();
    std::vector<ToneSource> tones(kLoadStreams);
    for (const auto& bytes : clips)
        system->playSound(FMOD_CHANNEL_FREE, createClip(system, bytes), false, nullptr);
    for (int i = 0; withStreams && i < kLoadStreams; ++i) {
        int rate = int(44100 * std::pow(2.0, (i - 8) / 4.0));  // two octaves down to two up
        for (int f = 0; f < rate; ++f)
            tones[size_t(i)].pcm.push_back(int16_t(8000 * std::sin(2 * std::numbers::pi * 440 * f / 44100)));
        FMOD_CREATESOUNDEXINFO info =
            soundtest::streamInfo(rate, kLoadSeconds + 4, readTone, seekTone, &tones[size_t(i)]);
        FMOD::Sound* sound = nullptr;
        system->createStream(nullptr, FMOD_OPENUSER | FMOD_SOFTWARE | FMOD_2D, &info, &sound);
        system->playSound(FMOD_CHANNEL_FREE, sound, false, nullptr);
    }
    std::vector<float> block(kBlock * 2);
    double start = threadSeconds();
    for (int frames = 0; frames < kLoadSeconds * kRate; frames += kBlock) system->mix(block.data(), kBlock);
    double spent = threadSeconds() - start;
    system->release();
    return spent;
}

// Seconds of one core FluidSynth alone spends rendering the same clips, each on its own channels.
double peerLoad(const std::vector<std::vector<uint8_t>>& clips) {
    fluid_settings_t* settings;
    fluid_synth_t* synth = peerSynth(settings);
    std::vector<std::unique_ptr<FMOD::MidiClip>> parsed;
    std::vector<size_t> next(clips.size(), 0);
    for (const auto& bytes : clips) parsed.push_back(FMOD::MidiClip::parse(bytes.data(), bytes.size()));
    std::vector<float> left(kStep), right(kStep);
    double start = threadSeconds();
    for (uint32_t frame = 0; frame < uint32_t(kLoadSeconds * kRate); frame += kStep) {
        for (size_t c = 0; c < parsed.size(); ++c) {
            const auto& events = parsed[c]->events();
            for (; next[c] < events.size() && events[next[c]].frame < frame + kStep / 2; ++next[c]) {
                const auto& e = events[next[c]];
                int channel = int(c) * 16 + (e.status & 0x0F);  // no two clips share a channel
                if ((e.status & 0xF0) == 0x90) fluid_synth_noteon(synth, channel, e.data1, e.data2);
                if ((e.status & 0xF0) == 0x80) fluid_synth_noteoff(synth, channel, e.data1);
                if ((e.status & 0xF0) == 0xC0) fluid_synth_program_change(synth, channel, e.data1);
            }
        }
        fluid_synth_write_float(synth, kStep, left.data(), 0, 1, right.data(), 0, 1);
    }
    double spent = threadSeconds() - start;
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return spent;
}

}  // namespace

int main() {
    if (access(kBankPath, R_OK) != 0) {
        std::printf("sound_bench: %s is missing (Debian package timgm6mb-soundfont)\n", kBankPath);
        return 1;
    }
    std::printf("%-52s %12s %14s %14s\n", "measure", "ours", "FluidSynth", "goal");
    for (int notes : {1, 5, 15}) {
        double mean, p99, first;
        createAndPlayCost(notes, mean, p99, first);
        if (notes == 1) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f ms", first);
            std::printf("%-52s %12s %14s %14s\n", "first createSound: loads the bank", text, "-",
                        "at start-up");
        }
        char label[64], ours[32], worst[32];
        std::snprintf(label, sizeof label, "createSound + playSound, %d-note clip (mean)", notes);
        std::snprintf(ours, sizeof ours, "%.4f ms", mean);
        std::printf("%-52s %12s %14s %14s\n", label, ours, "-", "< 0.2 ms");
        std::snprintf(label, sizeof label, "createSound + playSound, %d-note clip (99th pct)", notes);
        std::snprintf(worst, sizeof worst, "%.4f ms", p99);
        std::printf("%-52s %12s %14s %14s\n", label, worst, "-", "< 0.2 ms");
    }
    for (int program : {0, 40}) {
        int ours = 0;
        for (int offset : {0, 1, 128, 255}) ours = std::max(ours, framesToSound(program, offset));
        int peer = peerFramesToSound(program);
        char label[64], a[32], b[32], goal[32];
        std::snprintf(label, sizeof label, "playSound to first sample, program %d (worst)", program);
        std::snprintf(a, sizeof a, "%d frames", ours);
        std::snprintf(b, sizeof b, "%d frames", peer);
        std::snprintf(goal, sizeof goal, "<= %d frames", peer + kBlock);
        std::printf("%-52s %12s %14s %14s\n", label, a, b, goal);
        // Less the sound's own lead-in (the peer's figure), plus the device's one block.
        std::snprintf(label, sizeof label, "playSound to the device, program %d (worst)", program);
        std::snprintf(a, sizeof a, "%.1f ms", 1000.0 * (ours - peer + kBlock) / kRate);
        std::snprintf(goal, sizeof goal, "<= %.0f ms", kLatencyGoalMs);
        std::printf("%-52s %12s %14s %14s\n", label, a, "-", goal);
    }
    // Seconds of a core per second of sound (in per mille), each side timed in turn, round after round.
    std::vector<std::vector<std::vector<uint8_t>>> clipSets = {loadClips(1), loadClips(3)};
    std::vector<bench::Row> rows;
    for (size_t k = 0; k < clipSets.size(); ++k) {
        const auto& clips = clipSets[k];
        auto peer = [&clips] { return 1000.0 * peerLoad(clips) / kLoadSeconds; };
        std::string size = std::to_string(k == 0 ? 1 : 3) + "-note clips";
        rows.emplace_back(
            "mix: 16 " + size + " + 16 streams (per mille)",
            [&clips] { return 1000.0 * ourLoad(clips, true) / kLoadSeconds; }, peer, 1.15);
        rows.emplace_back(
            "mix: 16 " + size + " alone (per mille)",
            [&clips] { return 1000.0 * ourLoad(clips, false) / kLoadSeconds; }, peer, 1.15);
    }
    bool holds = bench::runSideBySide(rows, "FluidSynth alone", 0);
    // The share goal is the 1-note load's (the 3-note clips alone take FluidSynth itself past it).
    double worstShare = rows[0].oursMs.high() / 10;
    std::printf(
        "mixing 16 1-note clips + 16 streams: median %.2f %%, worst round %.2f %% of a core, goal <= 5 %%: "
        "%s\n",
        rows[0].oursMs.median() / 10, worstShare, worstShare <= 5 ? "holds" : "MISSED");
    std::printf("mixer / FluidSynth alone <= 1.15: %s\n", holds ? "holds" : "MISSED");
    return 0;
}
