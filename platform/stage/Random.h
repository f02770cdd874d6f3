// The POSIX lrand48 sequence game code draws from.
#pragma once

namespace stage {

class Random {
public:
    // Seed that gives glibc's unseeded lrand48 state (0x1234ABCD330E).
    static constexpr long kUnseededSeed = 0x1234ABCD;

    // Restores the sequence a fresh process starts with (tests call it for repeatable runs).
    static void reset();
};

}  // namespace stage
