// Note counting per channel: on/off, all notes off, hold pedal, out-of-range notes.
#include <gtest/gtest.h>

#include "MidiTestSupport.h"
#include "midi/MIDIMatrix.h"

using namespace tonwell;
using namespace miditest;

namespace {

TEST(MIDIMatrix, CountsNotesUpAndDown) {
    MIDIMatrix m;
    EXPECT_TRUE(m.Process(NoteOn(1, 60, 100)));
    EXPECT_TRUE(m.Process(NoteOn(1, 60, 100)));
    EXPECT_TRUE(m.Process(NoteOn(2, 64, 100)));
    EXPECT_EQ(m.GetNoteCount(1, 60), 2);
    EXPECT_EQ(m.GetChannelCount(1), 2);
    EXPECT_EQ(m.GetTotalCount(), 3);
    m.Process(NoteOff(1, 60, 0));
    m.Process(NoteOn(1, 60, 0));   // velocity 0 ends a note too
    m.Process(NoteOff(1, 60, 0));  // nothing left to end
    m.Process(NoteOff(3, 70, 0));  // never started
    EXPECT_EQ(m.GetNoteCount(1, 60), 0);
    EXPECT_EQ(m.GetNoteCount(3, 70), 0);
    EXPECT_EQ(m.GetTotalCount(), 1);

    MIDIMessage meta;
    meta.SetTempo(1);
    EXPECT_FALSE(m.Process(meta));
}

TEST(MIDIMatrix, AllNotesOffAndHoldPedal) {
    MIDIMatrix m;
    m.Process(NoteOn(4, 60, 1));
    m.Process(NoteOn(4, 61, 1));
    m.Process(NoteOn(5, 62, 1));
    MIDIMessage cc;
    cc.SetControlChange(4, C_DAMPER, 0x40);
    m.Process(cc);
    EXPECT_TRUE(m.GetHoldPedal(4));
    cc.SetAllNotesOff(4, 127);
    m.Process(cc);
    EXPECT_EQ(m.GetChannelCount(4), 0);
    EXPECT_FALSE(m.GetHoldPedal(4));
    EXPECT_EQ(m.GetTotalCount(), 1);
    cc.SetControlChange(5, C_DAMPER, 0x3F);
    m.Process(cc);
    EXPECT_FALSE(m.GetHoldPedal(5));
    m.Clear();
    EXPECT_EQ(m.GetTotalCount(), 0);
}

TEST(MIDIMatrix, NotesOutsideTheTableAndOverflowingCountsAreIgnored) {
    // Files may carry note bytes with the high bit set; they must not index past the table.
    MIDIMatrix m;
    for (int note : {128, 200, 255}) {
        m.Process(NoteOn(15, note, 100));
        m.Process(NoteOff(15, note, 100));
    }
    EXPECT_EQ(m.GetTotalCount(), 0);
    EXPECT_EQ(m.GetNoteCount(15, 200), 0);
    for (int i = 0; i < 300; ++i) m.Process(NoteOn(0, 1, 1));
    EXPECT_EQ(m.GetNoteCount(0, 1), 127);
    EXPECT_EQ(m.GetTotalCount(), 127);
}

TEST(MIDIMatrix, EveryChannelAndNoteCountsOnItsOwn) {
    // Every cell sounding 1-3 times, then half of one channel ended in an order unlike the starts': no end
    // may touch another cell, and the channel and total counts follow.
    MIDIMatrix m;
    auto starts = [](int ch, int note) { return (ch + note) % 3 + 1; };
    for (int ch = 0; ch < 16; ++ch)
        for (int note = 0; note < 128; ++note)
            for (int n = 0; n < starts(ch, note); ++n) m.Process(NoteOn(ch, note, 1));
    for (int note = 127; note >= 0; note -= 2) m.Process(NoteOff(3, note, 0));
    int total = 0;
    for (int ch = 0; ch < 16; ++ch) {
        int channel = 0;
        for (int note = 0; note < 128; ++note) {
            const int expected = starts(ch, note) - (ch == 3 && note % 2 == 1);
            EXPECT_EQ(m.GetNoteCount(ch, note), expected) << ch << " " << note;
            channel += expected;
        }
        EXPECT_EQ(m.GetChannelCount(ch), channel);
        total += channel;
    }
    EXPECT_EQ(m.GetTotalCount(), total);
    m.ClearChannel(3);
    EXPECT_EQ(m.GetChannelCount(3), 0);
    EXPECT_EQ(m.GetNoteCount(2, 126), starts(2, 126));
    EXPECT_EQ(
        m.GetTotalCount(), total - [&] {
            int ended = 0;
            for (int note = 0; note < 128; ++note) ended += starts(3, note) - note % 2;
            return ended;
        }());
}

}  // namespace
