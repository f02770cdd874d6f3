// Synth clips: the exact bytes of a note, drum notes, chord channels and the limits of a clip.
#include <gtest/gtest.h>

#include <vector>

#include "MidiExtension.h"
#include "MidiTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The clip header (format, 1 track... given), division 105.
Bytes header(int format, int tracks) {
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, uint8_t(format), 0, uint8_t(tracks), 0, 105};
}

// One clip track: time signature 4 / 2^4, tempo 200000 µs, then the given events and the end.
Bytes track(const Bytes& events) {
    Bytes body = {0x00, 0xFF, 0x58, 0x04, 0x04, 0x04, 0x18, 0x08, 0x00, 0xFF, 0x51, 0x03, 0x03, 0x0D, 0x40};
    body.insert(body.end(), events.begin(), events.end());
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    Bytes out = {'M', 'T', 'r', 'k', 0, 0, 0, uint8_t(body.size())};
    for (uint8_t b : body) out.push_back(b);  // inserting a range here trips a false GCC 12 bounds warning
    return out;
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// (channel, note, velocity) of every note-on of the clip, track by track.
std::vector<std::array<int, 3>> noteOns(const Bytes& clip) {
    tonwell::MIDIMultiTrack tracks(1, true);
    EXPECT_TRUE(miditest::Read(clip.data(), clip.size(), &tracks).ok);
    std::vector<std::array<int, 3>> out;
    for (int t = 0; t < tracks.GetNumTracks(); ++t) {
        const tonwell::MIDITrack* track = tracks.GetTrack(t);
        for (int i = 0; i < track->GetNumEvents(); ++i) {
            const auto* e = track->GetEvent(i);
            if (e->IsNoteOn()) out.push_back({e->GetChannel(), e->GetNote(), e->GetVelocity()});
        }
    }
    return out;
}

TEST(MidiExtension, OneNoteClipBytes) {
    MidiExtension maker;
    // 69 at velocity 100 for 480 clocks on piano: program change, note-on, note-off 480 (83 60) later.
    Bytes expected =
        concat(header(0, 1), track({0x00, 0xC0, 0x00, 0x00, 0x90, 0x45, 0x64, 0x83, 0x60, 0x80, 0x45, 0x64}));
    EXPECT_EQ(maker.parseMidi(69, 100, 0, 480, 0), expected);
    // Any channel but 9 plays on channel 0.
    EXPECT_EQ(maker.parseMidi(69, 100, 0, 480, 5), expected);
}

TEST(MidiExtension, DrumNoteSelectsTheBankInsteadOfAProgram) {
    MidiExtension maker;
    Bytes expected =
        concat(header(0, 1), track({0x00, 0xB9, 0x20, 0x00, 0x00, 0x99, 0x26, 0x64, 0x64, 0x89, 0x26, 0x64}));
    EXPECT_EQ(maker.parseMidi(38, 100, 25, 100, 9), expected);
}

TEST(MidiExtension, DataBytesStayWithinMidi) {
    MidiExtension maker;
    // A doubled velocity, a hit's 255, an instrument id as program and a negative length.
    Bytes expected =
        concat(header(0, 1), track({0x00, 0xC0, 0x7F, 0x00, 0x90, 0x3C, 0x7F, 0x00, 0x80, 0x3C, 0x7F}));
    EXPECT_EQ(maker.parseMidi(60, 255, 131, -5, 0), expected);
}

TEST(MidiExtension, ChordClipsPutEachNoteOnItsOwnChannel) {
    MidiExtension maker;
    EXPECT_TRUE(maker.addNoteEnd().empty());
    for (int i = 0; i < 10; ++i) maker.addNote(50 + i, 90, 0, 300, i == 4 ? 9 : 0);
    Bytes clip = maker.addNoteEnd();
    EXPECT_EQ(Bytes(clip.begin(), clip.begin() + 14), header(1, 10));
    std::vector<std::array<int, 3>> expected;
    int channels[] = {0, 1, 2, 3, 9, 5, 6, 7, 8, 10};  // 9 skipped, except for the drum note
    for (int i = 0; i < 10; ++i) expected.push_back({channels[i], 50 + i, 90});
    EXPECT_EQ(noteOns(clip), expected);

    maker.addNoteBegin();
    for (int i = 0; i < 16; ++i) maker.addNote(40 + i, 80, 0, 200, 0);
    EXPECT_EQ(maker.getNoteCount(), 15);
    auto ons = noteOns(maker.addNoteEnd());
    ASSERT_EQ(ons.size(), 15u);
    EXPECT_EQ(ons.back(), (std::array<int, 3>{15, 54, 80}));
    EXPECT_LT(maker.addNoteEnd().size(), size_t(MidiExtension::kClipCapacity));
}

}  // namespace
