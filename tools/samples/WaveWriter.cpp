// Little-endian WAVE writing.
#include "WaveWriter.h"

#include <cstdio>

namespace samples {

namespace {

// Bytes of the head a sample file leaves out: "RIFF", the RIFF length, "WAVE", "fmt ".
const size_t kDroppedHead = 16;

// The low byte goes first, so 44100 (0xAC44) is stored as 44 AC; put32 relies on this by sending
// its low half first.
void put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool writeWave(const std::string& path, const std::vector<int16_t>& pcm, int rate, bool fullWave) {
    uint32_t dataBytes = uint32_t(pcm.size() * 2);
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    // The RIFF length leaves out its own 8-byte tag and length: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data header make 36.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (int16_t sample : pcm) put16(out, uint16_t(sample));
    // The lengths above stay those of the full file even when the head is skipped.
    size_t skip = fullWave ? 0 : kDroppedHead;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(out.data() + skip, 1, out.size() - skip, file) == out.size() - skip;
    // Closing comes first so the file is closed even after a short write.
    return std::fclose(file) == 0 && ok;
}

}  // namespace samples
