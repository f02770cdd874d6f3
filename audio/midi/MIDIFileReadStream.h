// Where the file reader gets its bytes: any source that can rewind and hand out one byte at a time.
#pragma once

namespace tonwell {

class MIDIFileReadStream {
public:
    virtual ~MIDIFileReadStream() = default;
    // Goes back to the first byte.
    virtual void Rewind() = 0;
    // The next byte (0-255), or -1 at the end or on a read error.
    virtual int ReadChar() = 0;
};

}  // namespace tonwell
