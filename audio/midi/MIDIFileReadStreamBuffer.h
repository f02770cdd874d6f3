// A read stream over a memory block that it takes over.
#pragma once

#include <cstddef>

#include "MIDIFileReadStream.h"

namespace tonwell {

class MIDIFileReadStreamBuffer : public MIDIFileReadStream {
public:
    // Takes over `block` (from malloc; freed with free); null gives an empty stream.
    MIDIFileReadStreamBuffer(void* block, size_t size);
    ~MIDIFileReadStreamBuffer() override;
    MIDIFileReadStreamBuffer(const MIDIFileReadStreamBuffer&) = delete;
    MIDIFileReadStreamBuffer& operator=(const MIDIFileReadStreamBuffer&) = delete;

    void Rewind() override { pos = 0; }
    int ReadChar() override { return pos < size ? data[pos++] : -1; }

private:
    unsigned char* data;  // the block
    size_t size;          // its length in bytes
    size_t pos = 0;       // next byte to read
};

}  // namespace tonwell
