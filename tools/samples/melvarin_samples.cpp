// Renders every instrument sample of the asset directory from a General MIDI bank, with seamless loops.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "LoopFit.h"
#include "PitchMeter.h"
#include "SampleRenderList.h"
#include "SampleRenderer.h"
#include "WaveWriter.h"

namespace {

// Sound after the loop end, so reading a little past it stays inside the file.
const int kTailFrames = samples::kSampleRate / 4;
// Length and hold of a sample that plays once.
const int kOneShotFrames = samples::kSampleRate * 2;
const int kOneShotHold = samples::kSampleRate * 3 / 2;
// Peak level every sample is scaled to (about -13 dB): a melody played on the samples then sounds about
// as loud as a song on the synth, with room left for sixteen voices at once.
const float kPeak = 0.2f;
// Renders tried to bring the seam's phase error under kPhaseTolerance frames, moving the pitch by at most
// kPhaseCents either way (more would slip to a neighbouring count of cycles).
const int kTuningPasses = 6;
const double kPhaseTolerance = 0.05;
const double kPhaseCents = 1.0;
// Renders tried to bring the bank's note onto its pitch, and how close is close enough (cents).
const int kPitchPasses = 4;
const double kPitchTolerance = 0.2;
// Largest retuning a loop may take to hold whole cycles; a loop too short for that keeps the true pitch and
// lets the cross-fade carry the phase across the seam.
const double kWholeCycleLimit = 2.0;
// Where a one-shot's pitch is measured: after its attack.
const int kOneShotMeasureFrom = samples::kSampleRate / 10;
const int kOneShotMeasureFrames = 3 * 4096;

// The bend (cents) at which the bank sounds `spec`'s base note, measured on frames [from, to) of the render.
// The bank's own samples are off by up to a fifth of a semitone, so the render is measured, not trusted.
double inTuneCents(samples::SampleRenderer& synth, const samples::SampleSpec& spec, int frames, int hold,
                   int from, int to) {
    double cents = 0;
    double expected = samples::kSampleRate / samples::noteFrequency(spec.baseNote);
    for (int pass = 0; pass < kPitchPasses; ++pass) {
        std::vector<float> signal = synth.render(spec.program, spec.baseNote, cents, frames, hold);
        std::span<const float> steady(signal.begin() + from, signal.begin() + to);
        double off = samples::centsAbove(samples::measuredPeriod(steady, expected), expected);
        cents -= off;
        if (std::fabs(off) < kPitchTolerance) break;
    }
    return cents;
}

// A looped note brought onto its pitch, then retuned until its loop holds whole cycles (when that moves it
// little), then cross-faded at the seam. Vibrato and breath noise make the measured phase wander, so the
// render that came closest is kept.
std::vector<float> renderLooped(samples::SampleRenderer& synth, const samples::SampleSpec& spec) {
    int frames = spec.loopEnd + kTailFrames;
    double length = spec.loopEnd - spec.loopStart;
    int fade = samples::crossfadeFrames(spec.loopStart, spec.loopEnd);
    double cents = inTuneCents(synth, spec, frames, frames, spec.loopStart, spec.loopEnd - fade);
    double whole = samples::wholeCycleCents(spec.baseNote, spec.loopStart, spec.loopEnd);
    bool wholeCycles = std::fabs(whole) <= kWholeCycleLimit;
    if (wholeCycles) cents += whole;
    const double tuned = cents;
    std::vector<float> best;
    double bestOffset = 0;
    for (int pass = 0; pass < (wholeCycles ? kTuningPasses : 1); ++pass) {
        std::vector<float> signal = synth.render(spec.program, spec.baseNote, cents, frames, frames);
        double offset = samples::seamOffset(signal, spec.baseNote, spec.loopStart, spec.loopEnd);
        if (best.empty() || std::fabs(offset) < std::fabs(bestOffset))
            best = std::move(signal), bestOffset = offset;
        if (std::fabs(offset) < kPhaseTolerance) break;
        // The cycles end `offset` frames late: raise the pitch by that much.
        cents = std::clamp(cents + 1200 * std::log2((length + offset) / length), tuned - kPhaseCents,
                           tuned + kPhaseCents);
    }
    samples::crossfadeLoop(best, spec.loopStart, spec.loopEnd);
    return best;
}

// A note that plays once, brought onto its pitch.
std::vector<float> renderOneShot(samples::SampleRenderer& synth, const samples::SampleSpec& spec) {
    double cents = inTuneCents(synth, spec, kOneShotFrames, kOneShotHold, kOneShotMeasureFrom,
                               kOneShotMeasureFrom + kOneShotMeasureFrames);
    return synth.render(spec.program, spec.baseNote, cents, kOneShotFrames, kOneShotHold);
}

// Scales to kPeak and quantises; empty when the bank gave silence.
std::vector<int16_t> toPcm(const std::vector<float>& signal) {
    float peak = 0;
    for (float x : signal) peak = std::max(peak, std::fabs(x));
    if (peak < 1e-4f) return {};
    std::vector<int16_t> pcm(signal.size());
    for (size_t i = 0; i < signal.size(); ++i)
        pcm[i] = int16_t(std::lround(signal[i] / peak * kPeak * 32767));
    return pcm;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string bank, outDir, stamp;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--bank")
            bank = argv[i + 1];
        else if (arg == "--out")
            outDir = argv[i + 1];
        else if (arg == "--stamp")
            stamp = argv[i + 1];
    }
    if (bank.empty() || outDir.empty() || argc % 2 == 0) {
        std::fputs("usage: melvarin_samples --bank BANK.sf2 --out DIR [--stamp FILE]\n", stderr);
        return 2;
    }
    samples::SampleRenderer synth(bank);
    if (!synth.ok()) {
        std::fprintf(stderr, "melvarin_samples: cannot load the bank %s\n", bank.c_str());
        return 1;
    }
    for (const samples::SampleSpec& spec : samples::sampleTable()) {
        std::vector<float> signal = spec.loopEnd > 0 ? renderLooped(synth, spec) : renderOneShot(synth, spec);
        std::vector<int16_t> pcm = toPcm(signal);
        std::string path = outDir + "/" + spec.file;
        if (pcm.empty() || !samples::writeWave(path, pcm, samples::kSampleRate, endsWith(path, ".wav"))) {
            std::fprintf(stderr, "melvarin_samples: cannot make %s%s\n", spec.file,
                         pcm.empty() ? " (silent)" : "");
            return 1;
        }
    }
    if (!stamp.empty()) {
        FILE* file = std::fopen(stamp.c_str(), "w");
        if (!file || std::fclose(file) != 0) return 1;
    }
    return 0;
}
