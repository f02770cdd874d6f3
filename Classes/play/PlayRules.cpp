// Rules both generations of the song scene and their result panels follow.
#include "PlayRules.h"

#include <cstdio>

// Minutes and seconds, two digits each.
std::string PlayRules::totalTimeText(int ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2d:%.2d", ms / 60000, (ms / 1000) % 60);
    return text;
}

// Short songs and songs that start at once have no prelude worth skipping.
bool PlayRules::showsSkipPrelude(int songLength, int firstMelodyTime, int leadMs) {
    return songLength > 10000 && firstMelodyTime > 2 * leadMs;
}

// Once the first melody note is within the lead time its block is already falling.
bool PlayRules::preludeOver(int firstMelodyTime, int playTime, int leadMs) {
    return firstMelodyTime - playTime < leadMs;
}

// Linear from old to new between the two marks.
int PlayRules::countUpTotal(int oldTotal, int newTotal, double t) {
    if (t <= kCountStart) return oldTotal;
    if (t >= kCountEnd) return newTotal;
    return static_cast<int>(oldTotal + (newTotal - oldTotal) * (t - kCountStart) / (kCountEnd - kCountStart));
}
