// The mixer's fixed output format.
#pragma once

namespace FMOD {

constexpr int kMixRate = 44100;    // frames per second of the output
constexpr int kBlockFrames = 256;  // frames mixed at a time
constexpr int kMaxChannels = 32;   // virtual channels a system can have

}  // namespace FMOD
