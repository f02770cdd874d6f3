// System-exclusive buffers.
#include "MIDISystemExclusive.h"

#include <cstring>

namespace tonwell {

// Holds a payload in a buffer that is either its own or borrowed from the caller, with the owned
// flag deciding who frees it. Bytes are appended until the capacity is reached, and the checksum
// follows along.
MIDISystemExclusive::MIDISystemExclusive(int cap)
    : buffer(cap > 0 ? new unsigned char[cap] : nullptr), capacity(cap > 0 ? cap : 0) {}

MIDISystemExclusive::MIDISystemExclusive(unsigned char* buf, int cap)
    : buffer(buf), capacity(buf && cap > 0 ? cap : 0), owned(false) {}

MIDISystemExclusive::MIDISystemExclusive(const MIDISystemExclusive& o) {
    CopyFrom(o);
}

MIDISystemExclusive& MIDISystemExclusive::operator=(const MIDISystemExclusive& o) {
    // Without this test, self-assignment would free the very bytes about to be copied.
    if (this == &o) return *this;
    if (owned) delete[] buffer;
    CopyFrom(o);
    return *this;
}

MIDISystemExclusive::~MIDISystemExclusive() {
    if (owned) delete[] buffer;
}

// Overwrites the buffer pointer without freeing, so an owned old buffer must be released first.
void MIDISystemExclusive::CopyFrom(const MIDISystemExclusive& o) {
    capacity = o.capacity;
    length = o.length;
    checksum = o.checksum;
    owned = true;
    buffer = capacity ? new unsigned char[capacity] : nullptr;
    if (length) std::memcpy(buffer, o.buffer, length);
}

void MIDISystemExclusive::PutByte(unsigned char b) {
    // A byte that does not fit is dropped and stays out of the checksum as well.
    if (length >= capacity) return;
    buffer[length++] = b;
    checksum += b;
}

void MIDISystemExclusive::PutBytes(const unsigned char* data, int n) {
    for (int i = 0; i < n && length < capacity; ++i) PutByte(data[i]);
}

bool MIDISystemExclusive::operator==(const MIDISystemExclusive& o) const {
    return length == o.length && (length == 0 || std::memcmp(buffer, o.buffer, length) == 0);
}

}  // namespace tonwell
