// Transposes note messages by a per-channel amount.
#pragma once

#include "MIDIProcessor.h"

namespace tonwell {

class MIDIProcessorTransposer : public MIDIProcessor {
public:
    void SetChannelTranspose(int ch, int amount) {
        if (ch >= 0 && ch < 16) transpose[ch] = amount;
    }
    void SetAllTranspose(int amount);
    int GetChannelTranspose(int ch) const { return ch >= 0 && ch < 16 ? transpose[ch] : 0; }
    // Drops a note whose transposed number leaves 0-127.
    bool Process(MIDITimedBigMessage* msg) override;

private:
    int transpose[16] = {};  // semitones per channel
};

}  // namespace tonwell
