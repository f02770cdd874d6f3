// The live byte parser: running status, system messages, real-time bytes, system exclusive.
#include <gtest/gtest.h>

#include "midi/MIDIParser.h"

using namespace tonwell;

namespace {

// Every message completed by feeding `bytes`, as status and two data bytes.
std::vector<std::vector<int>> Feed(MIDIParser& p, std::initializer_list<int> bytes) {
    std::vector<std::vector<int>> out;
    MIDIMessage m;
    for (int b : bytes)
        if (p.Parse(static_cast<unsigned char>(b), &m))
            out.push_back({m.GetStatus(), m.GetByte1(), m.GetByte2()});
    return out;
}

TEST(MIDIParser, ChannelMessagesWithRunningStatus) {
    MIDIParser p;
    const std::vector<std::vector<int>> expected = {
        {0x90, 60, 100}, {0x90, 62, 0}, {0xC3, 5, 0}, {0xC3, 6, 0}, {0xF8, 0, 0}, {0xE0, 0, 64},
    };
    // A clock byte inside a bend leaves it whole; data before any status is ignored.
    EXPECT_EQ(Feed(p, {0x10, 0x90, 60, 100, 62, 0, 0xC3, 5, 6, 0xE0, 0x00, 0xF8, 0x40}), expected);
}

TEST(MIDIParser, SystemCommonMessagesEndRunningStatus) {
    MIDIParser p;
    const std::vector<std::vector<int>> expected = {
        {0xF1, 0x35, 0},
        {0xF2, 0x7F, 0x01},
        {0xF3, 9, 0},
        {0xF6, 0, 0},
    };
    EXPECT_EQ(Feed(p, {0xF1, 0x35, 0x36, 0xF2, 0x7F, 0x01, 0xF3, 9, 0xF6, 0x10, 0xF4, 0x11}), expected);
}

TEST(MIDIParser, SystemExclusiveIsCollected) {
    MIDIParser p(4);
    // Active sensing inside the message stands alone; the note after it needs its own status.
    const std::vector<std::vector<int>> expected = {{0xFE, 0, 0}, {0xF0, 0, 0}, {0x80, 60, 0}};
    EXPECT_EQ(Feed(p, {0xF0, 0x41, 0x10, 0xFE, 0x42, 0x12, 0xF7, 0x80, 60, 0}), expected);
    const MIDISystemExclusive& e = p.GetSystemExclusive();
    EXPECT_EQ(e.GetLength(), 4);  // capacity 4: F0 41 10 42, the rest dropped
    EXPECT_EQ(e.GetByte(3), 0x42);
    EXPECT_EQ(e.GetChecksum(), (0xF0 + 0x41 + 0x10 + 0x42) & 0x7F);
    EXPECT_TRUE(Feed(p, {0xF7}).empty());  // an end with no start
}

}  // namespace
