// The mix bus's limiter: quiet blocks pass bit for bit, loud ones stay under full scale without a step.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "sound/Limiter.h"

namespace {

using FMOD::Limiter;

// `blocks` blocks of 512 samples of a 441 Hz sine of `amplitude`, limited block by block.
std::vector<float> limited(Limiter& limiter, float amplitude, int blocks) {
    std::vector<float> out;
    for (int b = 0; b < blocks; ++b) {
        std::vector<float> block(512);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] =
                amplitude * float(std::sin(2 * std::numbers::pi * 441 * double(out.size() + i) / 44100));
        limiter.process(block.data(), int(block.size()));
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

float peak(const std::vector<float>& x, size_t from = 0) {
    float p = 0;
    for (size_t i = from; i < x.size(); ++i) p = std::max(p, std::fabs(x[i]));
    return p;
}

TEST(LimiterTest, QuietBlocksPassUntouched) {
    Limiter limiter;
    std::vector<float> out = limited(limiter, 0.85f, 20);
    EXPECT_FLOAT_EQ(peak(out), 0.85f);
    EXPECT_EQ(limiter.gain(), 1.0f);
}

TEST(LimiterTest, LoudBlocksStayUnderFullScaleAndRecover) {
    Limiter limiter;
    for (float amplitude : {1.2f, 3.0f, 20.0f}) {
        std::vector<float> out = limited(limiter, amplitude, 20);
        EXPECT_LE(peak(out), 1.0f) << amplitude;
        // Only the first millisecond, while the gain falls, reaches past the ceiling.
        EXPECT_LE(peak(out, Limiter::kAttack), Limiter::kCeiling + 1e-5f) << amplitude;
        // Once the gain has settled the level sits at the ceiling, not squashed far below it.
        EXPECT_NEAR(peak(out, out.size() / 2), Limiter::kCeiling, 0.05) << amplitude;
        // No sample jumps further than the sine itself moves (0.063 of its amplitude at 441 Hz).
        for (size_t i = 1; i < out.size(); ++i)
            ASSERT_LT(std::fabs(out[i] - out[i - 1]), 0.07f * amplitude) << amplitude << " at " << i;
    }
    // Quiet again: the gain climbs back to 1 within a second even from a twentieth.
    limited(limiter, 0.1f, 160);
    EXPECT_EQ(limiter.gain(), 1.0f);
}

}  // namespace
