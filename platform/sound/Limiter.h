// The mix bus's soft limiter: the sum of many loud voices stays under full scale without a hard clip.
#pragma once

namespace FMOD {

class Limiter {
public:
    // Level a block's peak is brought down to, and where the soft bend toward full scale begins.
    static constexpr float kCeiling = 0.9f;
    // Gain recovery per block after a loud passage (about 0.2 s from half gain back to 1).
    static constexpr float kRelease = 1.02f;
    // Samples over which the gain falls to a loud block's need (32 stereo frames, under a millisecond).
    static constexpr int kAttack = 64;

    // Mixing thread: limits `count` samples of one block in place. A block that stays under the ceiling
    // while the gain is 1 passes untouched.
    void process(float* samples, int count);

    // The gain reached at the end of the last block (1 when not limiting).
    float gain() const { return gain_; }

private:
    // Bends every sample past kCeiling smoothly toward 1, which it never reaches.
    static void bend(float* samples, int count);

    float gain_ = 1.0f;  // gain at the end of the last block
};

}  // namespace FMOD
