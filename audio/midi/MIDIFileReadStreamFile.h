// A read stream over an open C file, which it closes.
#pragma once

#include <cstdio>

#include "MIDIFileReadStream.h"

namespace tonwell {

class MIDIFileReadStreamFile : public MIDIFileReadStream {
public:
    // Takes over `file` (may be null: an empty stream).
    explicit MIDIFileReadStreamFile(std::FILE* file) : f(file) {}
    ~MIDIFileReadStreamFile() override;
    MIDIFileReadStreamFile(const MIDIFileReadStreamFile&) = delete;
    MIDIFileReadStreamFile& operator=(const MIDIFileReadStreamFile&) = delete;

    void Rewind() override;
    int ReadChar() override;

private:
    std::FILE* f;  // the open file, or null
};

}  // namespace tonwell
