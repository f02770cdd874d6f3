// A write stream into a caller's memory buffer, which holds at most capacity - 1 bytes.
#pragma once

#include "MIDIFileWriteStream.h"

namespace tonwell {

class MIDIFileWriteStreamBuffer : public MIDIFileWriteStream {
public:
    // Writes into `buffer` (not owned) of `capacity` bytes.
    MIDIFileWriteStreamBuffer(char* buffer, int capacity)
        : buf(buffer), cap(buffer && capacity > 0 ? capacity : 0) {}

    // Moves to an offset below the capacity (whence is ignored).
    int Seek(long offset, int whence = 0) override;
    int WriteChar(int c) override;
    // Bytes written: the furthest position reached.
    int GetSize() const { return size; }

private:
    char* buf;     // the caller's buffer
    int cap;       // its capacity
    int pos = 0;   // next byte to write
    int size = 0;  // furthest position reached
};

}  // namespace tonwell
