// Score events of the lanes: play command 117 carries kind x 1000 + points (points 0 to 999).
#pragma once

struct ScoreEventCode {
    // What a score event reports; the game scene splits a code into kind and points.
    enum Kind : int {
        Good = 0,        // a hit 100 to 299 ms off
        Just = 1,        // a hit 300 ms or more off
        TooEarly = 2,    // a touch above the hit zone
        Perfect = 3,     // a hit under 100 ms off
        Super = 4,       // a finished hold segment
        BigSuper = 5,    // sent by nothing
        HitNothing = 6,  // a touch or key on no block
        MissNote = 7,    // a block that passed untouched
        HitWrong = 8,    // an earlier block left untouched when a later one was hit
        Holding = 9,     // a held note being followed; points are the running step count
    };

    static constexpr int kCommand = 117;       // the play command that carries a code
    static constexpr int kTooEarly = 2008;     // a touch above the hit zone
    static constexpr int kSegmentDone = 4005;  // a finished hold segment
    static constexpr int kHitNothing = 6008;   // a touch or key on no block
    static constexpr int kMissNote = 7100;     // a block that passed untouched
    static constexpr int kHitWrong = 8050;     // an earlier block skipped
    static constexpr int kMaxPoints = 999;     // points never reach into the next kind

    // The code of a kind and its points.
    static constexpr int make(int kind, int points) { return kind * 1000 + points; }
    // The kind of a code (below 1000: kind 0).
    static constexpr int kindOf(int code) { return code / 1000; }
    // The points of a code.
    static constexpr int pointsOf(int code) { return code % 1000; }
    // HOLDING... with the follow steps so far, capped so the code stays of its kind.
    static constexpr int holding(int steps) { return make(Holding, steps < kMaxPoints ? steps : kMaxPoints); }

    // The grade of a hit that is offMs away from its note (early and late alike).
    static constexpr int forHit(int offMs) {
        if (offMs < 100) return make(Perfect, 20 - offMs / 20);
        if (offMs < 300) return make(Good, 15 - (5 * offMs - 500) / 200);
        if (offMs < 500) return make(Just, 10 - (5 * offMs - 1500) / 200);
        return make(Just, 5);
    }
};
