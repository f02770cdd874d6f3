// The POSIX lrand48 sequence game code draws from.
#include "Random.h"

#include <cstdlib>

namespace stage {

void Random::reset() {
    // srand48 puts the seed in the high 32 bits and 0x330E below, which is exactly the unseeded state.
    ::srand48(kUnseededSeed);
}

}  // namespace stage
