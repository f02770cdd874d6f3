// A write stream into an open C file (left open).
#pragma once

#include <cstdio>

#include "MIDIFileWriteStream.h"

namespace tonwell {

class MIDIFileWriteStreamFile : public MIDIFileWriteStream {
public:
    explicit MIDIFileWriteStreamFile(std::FILE* file) : f(file) {}

    int Seek(long offset, int whence = SEEK_SET) override {
        return f && std::fseek(f, offset, whence) == 0 ? 0 : -1;
    }
    int WriteChar(int c) override { return f && std::fputc(c, f) != EOF ? 0 : -1; }

private:
    std::FILE* f;  // the caller's file, or null
};

}  // namespace tonwell
