// FluidSynth set up dry (no reverb or chorus) so a sample holds only the instrument itself.
#include "SampleRenderer.h"

#include <algorithm>
#include <cmath>

namespace samples {

namespace {

// Pitch-bend range of a fresh channel, in cents either way.
const double kBendRangeCents = 200;
// A firm but not forced note.
const int kVelocity = 100;

}  // namespace

SampleRenderer::SampleRenderer(const std::string& bankPath) {
    settings_ = new_fluid_settings();
    fluid_settings_setnum(settings_, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(settings_, "synth.reverb.active", 0);
    fluid_settings_setint(settings_, "synth.chorus.active", 0);
    fluid_settings_setnum(settings_, "synth.gain", 0.5);
    synth_ = new_fluid_synth(settings_);
    if (synth_) bankId_ = fluid_synth_sfload(synth_, bankPath.c_str(), 1);
}

SampleRenderer::~SampleRenderer() {
    if (synth_) delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
}

std::vector<float> SampleRenderer::render(int program, int note, double cents, int frames, int releaseFrame) {
    fluid_synth_system_reset(synth_);
    fluid_synth_program_change(synth_, 0, program);
    int bend = 8192 + int(std::lround(cents / kBendRangeCents * 8192));
    fluid_synth_pitch_bend(synth_, 0, std::clamp(bend, 0, 16383));
    fluid_synth_noteon(synth_, 0, note, kVelocity);
    std::vector<float> left(frames), right(frames), mono(frames);
    int held = std::clamp(releaseFrame, 0, frames);
    fluid_synth_write_float(synth_, held, left.data(), 0, 1, right.data(), 0, 1);
    fluid_synth_noteoff(synth_, 0, note);
    fluid_synth_write_float(synth_, frames - held, left.data(), held, 1, right.data(), held, 1);
    for (int i = 0; i < frames; ++i) mono[i] = 0.5f * (left[i] + right[i]);
    return mono;
}

}  // namespace samples
