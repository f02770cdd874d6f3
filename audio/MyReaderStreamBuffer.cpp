// A byte source over a memory block it owns.
#include "MyReaderStreamBuffer.h"

#include <algorithm>
#include <cstring>

int MyReaderStreamBuffer::ReadChar() {
    return position < long(data.size()) ? data[size_t(position++)] : -1;
}

void MyReaderStreamBuffer::Seek(long offset, int whence) {
    long target = whence == 1 ? position + offset : offset;
    // The inner max keeps the upper bound at 0 for an empty block, as clamp needs ordered bounds.
    position = std::clamp(target, 0L, std::max(long(data.size()) - 1, 0L));
}

long MyReaderStreamBuffer::Read(void* dst, long n) {
    // A negative n counts as 0; at position 8 of 10 bytes, n = 5 gives 2.
    long count = std::clamp(long(data.size()) - position, 0L, std::max(n, 0L));
    if (count > 0) std::memcpy(dst, data.data() + position, size_t(count));
    position += count;
    return count;
}
