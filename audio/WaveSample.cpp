// An instrument sample's 16-bit PCM and format, shared by its instrument and the voices that play it.
#include "WaveSample.h"

#include <cstdio>
#include <cstring>

#include "MyReaderStreamBuffer.h"

namespace {

constexpr const char* kUnsupported = "error! unsupported WAVE file format.\n";
constexpr const char* kCutShort = "error! sample file is cut short.\n";
constexpr uint16_t kPcmTag = 1;
constexpr uint32_t kPlainFormatLength = 16;
// Above this a pitched rate would overflow the stream's rate.
constexpr uint32_t kHighestRate = 384000;

// A little-endian number of `bytes` bytes; false at the end of the data.
bool readLittle(MyReaderStream& in, int bytes, uint32_t& value) {
    value = 0;
    for (int i = 0; i < bytes; ++i) {
        int c = in.ReadChar();
        if (c < 0) return false;
        value |= uint32_t(c) << (8 * i);
    }
    return true;
}

// Skips chunks up to "data"; its length, or false when the data ends first.
bool findData(MyReaderStream& in, uint32_t& length) {
    char id[4];
    while (in.Read(id, 4) == 4 && readLittle(in, 4, length)) {
        if (std::memcmp(id, "data", 4) == 0) return true;
        in.Seek(long(length), 1);
    }
    return false;
}

std::shared_ptr<const WaveSample> rejected(const char* why) {
    std::fputs(why, stderr);
    return nullptr;
}

}  // namespace

std::shared_ptr<const WaveSample> WaveSample::fromSab(std::vector<uint8_t> bytes) {
    MyReaderStreamBuffer in(std::move(bytes));
    uint32_t formatLength, tag, channels, rate, ignored, bits;
    bool complete = readLittle(in, 4, formatLength) && readLittle(in, 2, tag) &&
                    readLittle(in, 2, channels) && readLittle(in, 4, rate) && readLittle(in, 4, ignored) &&
                    readLittle(in, 2, ignored) && readLittle(in, 2, bits);
    if (!complete) return rejected(kCutShort);
    if (tag != kPcmTag || formatLength < kPlainFormatLength || (channels != 1 && channels != 2) ||
        bits != 16 || rate == 0 || rate > kHighestRate) {
        return rejected(kUnsupported);
    }
    in.Seek(long(formatLength - kPlainFormatLength), 1);
    uint32_t dataLength;
    if (!findData(in, dataLength)) return rejected(kCutShort);
    auto sample = std::make_shared<WaveSample>();
    sample->channels = int(channels);
    sample->sampleRate = int(rate);
    sample->blockAlign = int(channels) * 2;
    sample->frameCount = dataLength / uint32_t(sample->blockAlign);
    long pcmBytes = long(sample->frameCount) * sample->blockAlign;
    if (sample->frameCount == 0 || pcmBytes > in.GetSize() - in.TellPosition()) {
        return rejected(kCutShort);
    }
    std::vector<uint8_t> raw(static_cast<size_t>(pcmBytes));
    in.Read(raw.data(), pcmBytes);
    sample->pcm.resize(raw.size() / 2);
    for (size_t i = 0; i < sample->pcm.size(); ++i)
        sample->pcm[i] = int16_t(raw[2 * i] | raw[2 * i + 1] << 8);
    return sample;
}
