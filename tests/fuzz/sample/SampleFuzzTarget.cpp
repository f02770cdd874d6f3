// Fuzz entry of the sampled-instrument reader (".sab"): a sample it accepts holds exactly the frames
// it announces.
#include <cstdint>
#include <vector>

#include "WaveSample.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<const WaveSample> sample = WaveSample::fromSab(std::vector<uint8_t>(data, data + size));
    if (!sample) return 0;
    if (sample->channels != 1 && sample->channels != 2) __builtin_trap();
    if (sample->frameCount == 0 || sample->pcm.size() != size_t(sample->frameCount) * sample->channels)
        __builtin_trap();
    return 0;
}
