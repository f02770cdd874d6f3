// Write stream into memory.
#include "MIDIFileWriteStreamBuffer.h"

namespace tonwell {

// Keeps a write position and the furthest position reached in the caller's buffer; seeking forward
// raises the size without filling the gap.
int MIDIFileWriteStreamBuffer::Seek(long offset, int) {
    if (offset < 0 || offset >= cap) return -1;
    pos = static_cast<int>(offset);
    if (pos > size) size = pos;
    return 0;
}

int MIDIFileWriteStreamBuffer::WriteChar(int c) {
    if (pos + 1 >= cap) return -1;
    buf[pos++] = static_cast<char>(c);
    if (pos > size) size = pos;
    return 0;
}

}  // namespace tonwell
