// The Standard MIDI File extractor behind createSound: timing, merging and refusal of malformed bytes.
#include "SoundTestSupport.h"
#include "sound/MidiClip.h"

using FMOD::MidiClip;
using soundtest::Smf;

namespace {

std::unique_ptr<MidiClip> parse(const std::vector<uint8_t>& bytes) {
    return MidiClip::parse(bytes.data(), bytes.size());
}

TEST(MidiClip, TimesEventsInFramesThroughTempoChanges) {
    // 96 ticks a quarter: 0.5 s at the default tempo, then 0.25 s after the tempo halves the quarter.
    auto clip = parse(Smf(96)
                          .track()
                          .event(0, {0x90, 60, 100})
                          .event(96, {0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90})  // 250000 µs a quarter
                          .event(0, {0x80, 60, 0})
                          .event(96, {0x91, 62, 90})
                          .bytes());
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->events().size(), 3u);
    EXPECT_EQ(clip->events()[0].frame, 0u);
    EXPECT_EQ(clip->events()[1].frame, 22050u);
    EXPECT_EQ(clip->events()[2].frame, 22050u + 11025u);
    EXPECT_EQ(clip->events()[2].status, 0x91);
    EXPECT_EQ(clip->events()[2].data2, 90);
    EXPECT_EQ(clip->channelMask(), 0b11);
}

TEST(MidiClip, MergesTracksWithATempoInEachAndRunningStatus) {
    // The shape of a chord clip: every track opens with a time signature and a tempo, then its note.
    Smf smf(105);
    for (int i = 0; i < 3; ++i) {
        uint8_t channel = uint8_t(i == 2 ? 10 : i);
        smf.track()
            .event(0, {0xFF, 0x58, 0x04, 4, 2, 24, 8})
            .event(0, {0xFF, 0x51, 0x03, 0x03, 0x0D, 0x40})  // 200000 µs a quarter
            .event(0, {uint8_t(0xC0 | channel), 40})
            .event(0, {uint8_t(0x90 | channel), uint8_t(60 + i), 127})
            .event(uint32_t(105 * (i + 1)), {uint8_t(60 + i), 0});  // running status: a note-on of velocity 0
    }
    auto clip = parse(smf.bytes());
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->events().size(), 9u);
    EXPECT_EQ(clip->channelMask(), (1 << 0) | (1 << 1) | (1 << 10));
    // 105 ticks = one quarter = 0.2 s = 8820 frames; the note-offs come in time order across tracks.
    const auto& events = clip->events();
    EXPECT_EQ(events[6].frame, 8820u);
    EXPECT_EQ(events[7].frame, 17640u);
    EXPECT_EQ(events[8].frame, 26460u);
    EXPECT_EQ(events[8].status, 0x9A);
    EXPECT_EQ(events[8].data1, 62);
    for (size_t i = 1; i < events.size(); ++i) EXPECT_LE(events[i - 1].frame, events[i].frame);
}

TEST(MidiClip, KeepsOnlyWhatTheSynthPlaysAndSkipsForeignChunks) {
    auto bytes = Smf()
                     .track()
                     .event(0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7})  // system exclusive
                     .event(0, {0xA0, 60, 10})                  // key pressure: dropped
                     .event(0, {0xD0, 20})                      // channel pressure: dropped
                     .event(0, {0xB0, 7, 90})
                     .event(0, {0xE0, 0x00, 0x60})
                     .event(0, {0xFF, 0x01, 0x02, 'h', 'i'})  // text
                     .bytes();
    // An unknown chunk between header and track is skipped.
    std::vector<uint8_t> foreign = {'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 1, 2};
    bytes.insert(bytes.begin() + 14, foreign.begin(), foreign.end());
    auto clip = parse(bytes);
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->events().size(), 2u);
    EXPECT_EQ(clip->events()[0].status, 0xB0);
    EXPECT_EQ(clip->events()[1].status, 0xE0);
    EXPECT_EQ(clip->events()[1].data2, 0x60);
}

TEST(MidiClip, RefusesMalformedBytes) {
    auto good = soundtest::noteClip(69);
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        auto b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + long(at));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"not a header", with(0, {'R', 'I', 'F', 'F'})},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"format 2", with(9, {2})},
        {"SMPTE division", with(12, {0xE7, 0x28})},
        {"division 0", with(12, {0, 0})},
        {"track longer than the file", with(18, {0, 0, 1, 0})},
        {"data byte of 128 or more", with(24, {0x82})},  // the program change's data byte
        {"running status with none set", with(23, {0x45})},
        {"variable length of five bytes", with(22, {0x81, 0x81, 0x81, 0x81, 0x01})},
        {"system common message", with(23, {0xF2})},
        {"track ends inside an event", std::vector<uint8_t>(good.begin(), good.end() - 6)},
    };
    // Keep the cut-short track's length honest so only the cut is wrong.
    auto& cut = cases.back().bytes;
    cut[21] = uint8_t(cut.size() - 22);
    ASSERT_TRUE(parse(good));
    for (const Case& c : cases) EXPECT_FALSE(MidiClip::parse(c.bytes.data(), c.bytes.size())) << c.what;
    EXPECT_FALSE(MidiClip::parse(nullptr, 10));
}

}  // namespace
