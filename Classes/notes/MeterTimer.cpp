// The step clock of the level meters.
#include "MeterTimer.h"

// Fires at most once a call: a long frame steps the meter once, as the game always did.
bool MeterTimer::advance(double ms) {
    elapsedMs += ms;
    if (elapsedMs <= periodMs) return false;
    elapsedMs = 0;
    return true;
}
