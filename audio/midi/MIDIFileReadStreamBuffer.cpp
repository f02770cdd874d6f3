// Read stream over a memory block.
#include "MIDIFileReadStreamBuffer.h"

#include <cstdlib>

namespace tonwell {

MIDIFileReadStreamBuffer::MIDIFileReadStreamBuffer(void* block, size_t n)
    : data(static_cast<unsigned char*>(block)), size(block ? n : 0) {}

MIDIFileReadStreamBuffer::~MIDIFileReadStreamBuffer() {
    std::free(data);
}

}  // namespace tonwell
