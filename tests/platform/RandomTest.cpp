// lrand48: reset gives the sequence of an unseeded process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "stage/Random.h"

namespace {

// The first values of an unseeded lrand48, from its generator: X = (0x5DEECE66D X + 0xB) mod 2^48,
// starting at 0x1234ABCD330E, answering the top 31 bits.
std::vector<long> unseededSequence(int count) {
    uint64_t x = 0x1234ABCD330EULL;
    std::vector<long> values;
    for (int i = 0; i < count; ++i) {
        x = (0x5DEECE66DULL * x + 0xB) & ((1ULL << 48) - 1);
        values.push_back(static_cast<long>(x >> 17));
    }
    return values;
}

std::vector<long> draw(int count) {
    std::vector<long> values;
    for (int i = 0; i < count; ++i) values.push_back(::lrand48());
    return values;
}

TEST(RandomTest, ResetRestoresTheUnseededSequence) {
    ::srand48(99);
    draw(7);
    stage::Random::reset();
    std::vector<long> first = draw(20);
    EXPECT_EQ(first, unseededSequence(20));
    EXPECT_EQ(first[0], 851401618);  // the well-known first value of an unseeded lrand48

    stage::Random::reset();
    EXPECT_EQ(draw(20), first);
}

}  // namespace
