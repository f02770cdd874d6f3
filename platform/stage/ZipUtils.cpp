// gzip/zlib helpers for packed files: one-buffer deflate into a gzip member, growing inflate.
#include "ZipUtils.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace stage {

namespace {

constexpr int kGzipWindowBits = 31;        // 15 + 16: write a gzip header and trailer
constexpr int kAutoHeaderWindowBits = 47;  // 15 + 32: accept a gzip or a zlib header
constexpr int kMemLevel = 8;

}  // namespace

int ZipUtils::deflateMemory(const uint8_t* in, size_t len, std::vector<uint8_t>& out) {
    out.clear();
    if (len > UINT_MAX || (!in && len > 0)) return 0;
    z_stream stream{};
    int rc = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemLevel,
                          Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) return rc;
    out.resize(kBufferSize);
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(len);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // Finish until the stream ends; a full buffer before that means the member does not fit.
    do {
        rc = deflate(&stream, Z_FINISH);
    } while (rc == Z_OK && stream.avail_out > 0);
    size_t written = stream.total_out;
    deflateEnd(&stream);
    if (rc != Z_STREAM_END) {
        out.clear();
        return rc == Z_OK ? Z_BUF_ERROR : rc;
    }
    out.resize(written);
    return static_cast<int>(written);
}

int ZipUtils::inflateMemory(const uint8_t* in, size_t len, std::vector<uint8_t>& out, size_t limit) {
    out.clear();
    if (!in || len == 0 || len > UINT_MAX) return 0;
    z_stream stream{};
    if (inflateInit2(&stream, kAutoHeaderWindowBits) != Z_OK) return 0;
    limit = std::min(limit, kMaxInflated);
    // One byte past the limit tells a stream that ends at the limit from one that goes on.
    out.resize(std::min(kBufferSize, limit + 1));
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(len);
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (stream.total_out == out.size()) {
            if (out.size() > limit) break;
            // Grow, keeping what was inflated.
            out.resize(std::min(out.size() * 2, limit + 1));
        }
        stream.next_out = out.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
        rc = inflate(&stream, Z_NO_FLUSH);
    }
    size_t inflated = stream.total_out;
    inflateEnd(&stream);
    if (rc != Z_STREAM_END || inflated > limit) {
        out.clear();
        return inflated > limit ? -1 : 0;
    }
    out.resize(inflated);
    return static_cast<int>(inflated);
}

}  // namespace stage
