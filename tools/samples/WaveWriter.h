// Writes mono 16-bit PCM as a WAVE file, or as the game's sample file (the same without its first 16 bytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace samples {

// Writes `pcm` at `rate` frames per second to `path`; `fullWave` keeps the RIFF/WAVE/"fmt " head. False on
// a write error.
bool writeWave(const std::string& path, const std::vector<int16_t>& pcm, int rate, bool fullWave);

}  // namespace samples
