// Where the file writer puts its bytes.
#pragma once

namespace tonwell {

class MIDIFileWriteStream {
public:
    virtual ~MIDIFileWriteStream() = default;
    // Moves the write position; 0 on success, -1 on failure.
    virtual int Seek(long offset, int whence = 0) = 0;
    // Writes one byte; 0 on success, -1 when refused.
    virtual int WriteChar(int c) = 0;
};

}  // namespace tonwell
