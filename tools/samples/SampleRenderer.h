// Renders single held notes of a General MIDI bank to mono float audio with FluidSynth.
#pragma once

#include <fluidsynth.h>

#include <string>
#include <vector>

namespace samples {

// Frames per second of every rendered sample.
inline constexpr int kSampleRate = 44100;

class SampleRenderer {
public:
    // Loads the bank; check `ok()` before rendering.
    explicit SampleRenderer(const std::string& bankPath);
    ~SampleRenderer();
    SampleRenderer(const SampleRenderer&) = delete;
    SampleRenderer& operator=(const SampleRenderer&) = delete;

    // True when the synthesiser and its bank are ready.
    bool ok() const { return synth_ != nullptr && bankId_ >= 0; }

    // `frames` of `note` on `program`, detuned by `cents`, held until `releaseFrame` (or to the end).
    std::vector<float> render(int program, int note, double cents, int frames, int releaseFrame);

private:
    fluid_settings_t* settings_ = nullptr;  // synthesiser settings (dry, 44.1 kHz)
    fluid_synth_t* synth_ = nullptr;        // the synthesiser
    int bankId_ = -1;                       // id of the loaded bank, -1 when it failed to load
};

}  // namespace samples
