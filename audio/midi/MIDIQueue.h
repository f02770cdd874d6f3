// A fixed ring of timed messages.
#pragma once

#include <vector>

#include "MIDITimedBigMessage.h"

namespace tonwell {

class MIDIQueue {
public:
    // Room for `n` messages.
    explicit MIDIQueue(int n) : buffer(n > 0 ? n : 0) {}

    void Clear() {
        head = 0;
        count = 0;
    }
    bool CanPut() const { return count < static_cast<int>(buffer.size()); }
    bool CanGet() const { return count > 0; }
    // Appends a copy; false when full.
    bool Put(const MIDITimedBigMessage& msg);
    // The oldest message, or null when empty.
    const MIDITimedBigMessage* Get() const { return CanGet() ? &buffer[head] : nullptr; }
    // Drops the oldest message.
    void Next();

private:
    std::vector<MIDITimedBigMessage> buffer;  // the ring
    int head = 0;                             // index of the oldest message
    int count = 0;                            // messages held
};

}  // namespace tonwell
