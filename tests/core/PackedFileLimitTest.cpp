// What a packed file may inflate to: a small file that inflates past the cap is refused, not held in memory.
#include <zlib.h>

#include <algorithm>

#include "ContextTestFixture.h"
#include "stage/ZipUtils.h"

namespace {

using PackedFileLimitTest = ContextTest;

// A packed file whose content (filler and payload) is `length` bytes of 7: 29 filler bytes, then a gzip
// member. zlib directly and fed in pieces, since the game's own deflate takes only members of up to 256 KiB.
std::vector<uint8_t> packedFile(size_t length) {
    const std::vector<uint8_t> piece(1 << 20, 7);
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> file(29 + (1 << 20));
    stream.next_out = file.data() + 29;
    stream.avail_out = uInt(file.size() - 29);
    for (size_t left = length; left > 0 || stream.avail_in > 0;) {
        size_t take = std::min(left, piece.size());
        stream.next_in = const_cast<Bytef*>(piece.data());
        stream.avail_in = uInt(take);
        left -= take;
        deflate(&stream, left ? Z_NO_FLUSH : Z_FINISH);
    }
    file.resize(29 + stream.total_out);
    deflateEnd(&stream);
    return file;
}

TEST_F(PackedFileLimitTest, ContentPastSixtyFourMebibytesIsRefused) {
    const size_t kCap = (size_t(64) << 20) + 48;  // the payload's 64 MiB and the filler before it
    struct Case {
        size_t content;  // inflated bytes
        int answer;      // payload bytes answered
    };
    for (Case c : {Case{kCap, int(kCap - 48)}, Case{kCap + 1, 0}, Case{size_t(200) << 20, 0}}) {
        std::vector<uint8_t> file = packedFile(c.content);
        ASSERT_LT(file.size(), 1u << 20) << "a small file";
        std::vector<uint8_t> payload{1};
        EXPECT_EQ(AppContext::unPackedData(file.data(), file.size(), payload), c.answer) << c.content;
        EXPECT_EQ(payload.size(), size_t(c.answer)) << c.content;
    }
}

TEST_F(PackedFileLimitTest, InflateStopsAtItsLimit) {
    std::vector<uint8_t> zeros(1 << 20, 0), packed, out;
    ASSERT_GT(stage::ZipUtils::deflateMemory(zeros.data(), zeros.size(), packed), 0);
    EXPECT_EQ(stage::ZipUtils::inflateMemory(packed.data(), packed.size(), out, zeros.size()),
              int(zeros.size()));
    EXPECT_EQ(out, zeros);
    EXPECT_EQ(stage::ZipUtils::inflateMemory(packed.data(), packed.size(), out, zeros.size() - 1), -1);
    EXPECT_TRUE(out.empty());
}

}  // namespace
