// A byte source over a memory block it owns.
#pragma once

#include <cstdint>
#include <vector>

#include "MyReaderStream.h"

class MyReaderStreamBuffer : public MyReaderStream {
public:
    // Takes over the bytes.
    explicit MyReaderStreamBuffer(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}

    int ReadChar() override;

    // The position stays within the block: at most its last byte.
    void Seek(long offset, int whence) override;

    long Read(void* dst, long n) override;

    long TellPosition() const override { return position; }

    long GetSize() const override { return long(data.size()); }

private:
    std::vector<uint8_t> data;  // the block
    long position = 0;          // next byte to read
};
