// A byte source the sample reader parses from.
#pragma once

class MyReaderStream {
public:
    virtual ~MyReaderStream() = default;

    // The next byte (0-255), or -1 at the end.
    virtual int ReadChar() = 0;

    // Moves the read position: whence 1 from the current position, else from the start.
    virtual void Seek(long offset, int whence) = 0;

    // Copies up to n bytes into dst; answers how many were there.
    virtual long Read(void* dst, long n) = 0;

    // The read position.
    virtual long TellPosition() const = 0;

    // Bytes in the source.
    virtual long GetSize() const = 0;
};
