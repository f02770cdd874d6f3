// What a user stream's PCM looks like and where it comes from.
#pragma once

#include <cstdint>

#include "Common.h"

namespace FMOD {

struct StreamFormat {
    int rate = 0;                                        // frames per second of the PCM
    int channels = 0;                                    // 1 or 2 interleaved samples a frame
    uint64_t frames = 0;                                 // frames one play lasts
    FMOD_SOUND_PCMREADCALLBACK read = nullptr;           // fills 16-bit PCM
    FMOD_SOUND_PCMSETPOSCALLBACK setPosition = nullptr;  // moves the read position (may be null)
};

}  // namespace FMOD
