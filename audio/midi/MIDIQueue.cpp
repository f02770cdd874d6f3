// The message ring.
#include "MIDIQueue.h"

namespace tonwell {

bool MIDIQueue::Put(const MIDITimedBigMessage& msg) {
    if (!CanPut()) return false;
    // With 4 slots, head 3 and count 2, the message goes into slot (3 + 2) % 4 = 1.
    buffer[(head + count) % buffer.size()] = msg;
    ++count;
    return true;
}

void MIDIQueue::Next() {
    if (!CanGet()) return;
    head = static_cast<int>((head + 1) % buffer.size());
    --count;
}

}  // namespace tonwell
