// The step clock of the level meters: accumulates frame time and fires once it passes its period.
#pragma once

class MeterTimer {
public:
    // A timer that starts full, so its first advance already fires.
    explicit MeterTimer(double periodMs, double startMs) : periodMs(periodMs), elapsedMs(startMs) {}
    // Adds ms; true (and back to 0) when the sum is above the period.
    bool advance(double ms);
    double getElapsedMs() const { return elapsedMs; }

private:
    double periodMs;   // time between steps
    double elapsedMs;  // time since the last step
};
