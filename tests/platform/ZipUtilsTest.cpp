// gzip helpers: round trips, the one-buffer deflate limit, zlib headers and damaged input.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "stage/ZipUtils.h"

using stage::ZipUtils;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes randomBytes(size_t n) {
    std::mt19937 rng(1234);
    Bytes bytes(n);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
}

Bytes repetitiveBytes(size_t n) {
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>("MThd tempo note "[i % 16]);
    return bytes;
}

TEST(ZipUtilsTest, RoundTripsThroughAGzipMember) {
    // The last one inflates past the first inflate buffer, so the buffer must grow.
    for (const Bytes& input :
         {Bytes{42}, repetitiveBytes(50), randomBytes(100000), repetitiveBytes(3000000)}) {
        Bytes packed, unpacked;
        int packedLen = ZipUtils::deflateMemory(input.data(), input.size(), packed);
        ASSERT_GT(packedLen, 0) << input.size();
        ASSERT_EQ(packed.size(), static_cast<size_t>(packedLen));
        EXPECT_EQ(packed[0], 0x1f);  // gzip magic
        EXPECT_EQ(packed[1], 0x8b);
        EXPECT_EQ(ZipUtils::inflateMemory(packed.data(), packed.size(), unpacked),
                  static_cast<int>(input.size()));
        EXPECT_EQ(unpacked, input);
    }
}

TEST(ZipUtilsTest, EmptyInputDeflatesToAnEmptyMember) {
    Bytes packed, unpacked{1};
    int packedLen = ZipUtils::deflateMemory(nullptr, 0, packed);
    EXPECT_GT(packedLen, 0);
    EXPECT_EQ(ZipUtils::inflateMemory(packed.data(), packed.size(), unpacked), 0);
    EXPECT_TRUE(unpacked.empty());
}

TEST(ZipUtilsTest, RefusesMembersThatDoNotFitTheBuffer) {
    // Random bytes are stored, not compressed: the member is a little longer than its input.
    Bytes packed;
    Bytes fits = randomBytes(ZipUtils::kBufferSize - 1000);
    EXPECT_GT(ZipUtils::deflateMemory(fits.data(), fits.size(), packed), 0);

    for (size_t size : {ZipUtils::kBufferSize, ZipUtils::kBufferSize + 1, size_t{300000}}) {
        Bytes input = randomBytes(size);
        packed = {1, 2};
        EXPECT_LE(ZipUtils::deflateMemory(input.data(), input.size(), packed), 0) << size;
        EXPECT_TRUE(packed.empty()) << size;
    }
}

TEST(ZipUtilsTest, InflatesZlibStreamsToo) {
    Bytes input = repetitiveBytes(5000);
    uLongf len = compressBound(input.size());
    Bytes zlibStream(len);
    ASSERT_EQ(compress(zlibStream.data(), &len, input.data(), input.size()), Z_OK);
    zlibStream.resize(len);
    Bytes unpacked;
    EXPECT_EQ(ZipUtils::inflateMemory(zlibStream.data(), zlibStream.size(), unpacked), 5000);
    EXPECT_EQ(unpacked, input);
}

TEST(ZipUtilsTest, DamagedInputFailsWithNothing) {
    Bytes input = repetitiveBytes(20000);
    Bytes packed;
    ASSERT_GT(ZipUtils::deflateMemory(input.data(), input.size(), packed), 0);

    Bytes truncated(packed.begin(), packed.begin() + packed.size() / 2);
    Bytes noTrailer(packed.begin(), packed.end() - 4);
    Bytes badCrc = packed;
    badCrc.at(badCrc.size() - 6) ^= 0xff;  // inside the CRC-32 of the trailer
    Bytes badHeader = packed;
    badHeader[0] = 0;
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"truncated", truncated},  {"no trailer", noTrailer},      {"bad crc", badCrc},
        {"bad header", badHeader}, {"garbage", randomBytes(1000)}, {"empty", {}},
    };
    for (const Case& c : cases) {
        Bytes unpacked{1};
        EXPECT_EQ(ZipUtils::inflateMemory(c.bytes.data(), c.bytes.size(), unpacked), 0) << c.what;
        EXPECT_TRUE(unpacked.empty()) << c.what;
    }
}

}  // namespace
