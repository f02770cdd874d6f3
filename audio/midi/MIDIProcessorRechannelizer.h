// Moves channel messages from each channel to another, or drops them.
#pragma once

#include "MIDIProcessor.h"

namespace tonwell {

class MIDIProcessorRechannelizer : public MIDIProcessor {
public:
    MIDIProcessorRechannelizer();
    // Channel `from` goes to `to`; -1 drops its messages.
    void SetRechanMap(int from, int to) {
        if (from >= 0 && from < 16) map[from] = to;
    }
    int GetRechanMap(int from) const { return from >= 0 && from < 16 ? map[from] : -1; }
    bool Process(MIDITimedBigMessage* msg) override;

private:
    int map[16];  // target channel per channel, -1 to drop
};

}  // namespace tonwell
