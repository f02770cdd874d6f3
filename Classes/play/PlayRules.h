// Rules both generations of the song scene and their result panels follow.
#pragma once

#include <string>

struct PlayRules {
    // The song's length as "mm:ss".
    static std::string totalTimeText(int ms);
    // Whether a song offers the skip-prelude button: long enough and a prelude beyond twice the lead.
    static bool showsSkipPrelude(int songLength, int firstMelodyTime, int leadMs);
    // Whether the prelude is over: the first melody note is less than the lead time ahead.
    static bool preludeOver(int firstMelodyTime, int playTime, int leadMs);
    // The total shown t seconds after a result panel appeared: old before 1 s, new from 2.5 s.
    static int countUpTotal(int oldTotal, int newTotal, double t);
    static constexpr double kCountStart = 1.0;  // seconds before the count-up
    static constexpr double kCountEnd = 2.5;    // seconds when the final total shows
    static constexpr double kCountStep = 0.05;  // seconds between shown numbers
};
