// gzip/zlib helpers for packed files: one-buffer deflate into a gzip member, growing inflate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stage {

class ZipUtils {
public:
    // Size of the single deflate output buffer and the initial inflate buffer.
    static constexpr size_t kBufferSize = 262144;

    // Compresses into a gzip member that must fit kBufferSize bytes. Answers its length; on failure
    // 0 or less (zlib's negative code when init fails) and out empty.
    static int deflateMemory(const uint8_t* in, size_t len, std::vector<uint8_t>& out);
    // Largest output inflateMemory gives by default: the answer is an int.
    static constexpr size_t kMaxInflated = size_t(1) << 30;

    // Inflates a gzip or zlib stream; answers the inflated length, 0 (out empty) on failure, and -1 (out
    // empty) when the stream would inflate past `limit` bytes.
    static int inflateMemory(const uint8_t* in, size_t len, std::vector<uint8_t>& out,
                             size_t limit = kMaxInflated);
};

}  // namespace stage
