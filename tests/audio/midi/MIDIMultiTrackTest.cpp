// Multitracks and the time-ordered iterator with its tie rule.
#include <gtest/gtest.h>

#include "MidiTestSupport.h"
#include "midi/MIDIMultiTrackIterator.h"

using namespace tonwell;
using namespace miditest;

namespace {

// The (track, note) order an iterator delivers from time `from`.
std::vector<std::pair<int, int>> Walk(MIDIMultiTrack& mt, MIDIClockTime from = 0) {
    MIDIMultiTrackIterator it(&mt);
    it.GoToTime(from);
    std::vector<std::pair<int, int>> order;
    int track;
    const MIDITimedBigMessage* msg;
    while (it.GetCurEvent(&track, &msg)) {
        order.emplace_back(track, msg->GetNote());
        it.GoToNextEvent();
    }
    return order;
}

TEST(MIDIMultiTrackIterator, EqualTimesRotateStartingAfterTrackZero) {
    MIDIMultiTrack mt(3);
    mt.GetTrack(0)->PutEvent(At(0, NoteOn(0, 10, 1)));
    mt.GetTrack(0)->PutEvent(At(0, NoteOn(0, 11, 1)));
    mt.GetTrack(1)->PutEvent(At(0, NoteOn(0, 20, 1)));
    mt.GetTrack(2)->PutEvent(At(0, NoteOn(0, 30, 1)));
    mt.GetTrack(2)->PutEvent(At(5, NoteOn(0, 31, 1)));
    mt.GetTrack(1)->PutEvent(At(7, NoteOn(0, 21, 1)));
    const std::vector<std::pair<int, int>> expected = {{1, 20}, {2, 30}, {0, 10}, {0, 11}, {2, 31}, {1, 21}};
    EXPECT_EQ(Walk(mt), expected);
}

// Many tracks (not a power of two) crowded on few times, one track out of time order: the walk takes the
// earliest event each step, ties going to the first track after the current one, round to the first.
static void ExpectRotation(int kTracks) {
    MIDIMultiTrack mt(kTracks);
    for (int t = 0; t < kTracks; ++t) {
        for (int k = 0; k < 6; ++k)
            mt.GetTrack(t)->PutEvent(At(MIDIClockTime((t * 7 + k * 3) % 5 * (k + 1)), NoteOn(0, k, 1)));
    }
    mt.GetTrack(kTracks - 1)->PutEvent(At(2, NoteOn(0, 99, 1)));  // after a later event
    // The rule, stated as a scan over every track.
    std::vector<int> next(kTracks, 0);
    std::vector<std::pair<int, int>> expected;
    for (int current = 0;;) {
        int best = -1;
        for (int step = 1; step <= kTracks; ++step) {
            const int t = (current + step) % kTracks;
            const MIDITimedBigMessage* e = mt.GetTrack(t)->GetEvent(next[t]);
            const MIDITimedBigMessage* b = best < 0 ? nullptr : mt.GetTrack(best)->GetEvent(next[best]);
            if (e && (!b || e->GetTime() < b->GetTime())) best = t;
        }
        if (best < 0) break;
        expected.emplace_back(best, mt.GetTrack(best)->GetEvent(next[best]++)->GetNote());
        current = best;
    }
    ASSERT_EQ(expected.size(), size_t(kTracks * 6 + 1));
    EXPECT_EQ(Walk(mt), expected);
}

// Fewer tracks than the few the walk scans, and more, searched by its tree.
TEST(MIDIMultiTrackIterator, ManyTracksKeepTheRotation) {
    for (int tracks : {20, 37}) {
        SCOPED_TRACE(tracks);
        ExpectRotation(tracks);
    }
}

TEST(MIDIMultiTrackIterator, GoToTimePassesEarlierEvents) {
    MIDIMultiTrack mt(2);
    mt.GetTrack(0)->PutEvent(At(0, NoteOn(0, 1, 1)));
    mt.GetTrack(0)->PutEvent(At(50, NoteOn(0, 2, 1)));
    mt.GetTrack(1)->PutEvent(At(49, NoteOn(0, 3, 1)));
    const std::vector<std::pair<int, int>> expected = {{0, 2}};
    EXPECT_EQ(Walk(mt, 50), expected);
    MIDIMultiTrackIterator it(&mt);
    it.GoToTime(51);
    MIDIClockTime t;
    EXPECT_FALSE(it.GetCurEventTime(&t));
    EXPECT_FALSE(it.GoToNextEvent());
}

TEST(MIDIMultiTrackIterator, EmptyAndShrunkMultiTracksEndAtOnce) {
    MIDIMultiTrack none(0);
    EXPECT_TRUE(Walk(none).empty());
    MIDIMultiTrack mt(2);
    mt.GetTrack(1)->PutEvent(At(0, NoteOn(0, 1, 1)));
    MIDIMultiTrackIterator it(&mt);
    mt.ClearAndResize(1);  // the iterator's second track is gone
    it.GoToTime(0);
    MIDIClockTime t;
    EXPECT_FALSE(it.GetCurEventTime(&t));
}

TEST(MIDIMultiTrack, ResizeCountAndDistribute) {
    MIDIMultiTrack mt(4);
    EXPECT_EQ(mt.GetNumTracksWithEvents(), 0);
    mt.GetTrack(2)->PutEvent(At(0, NoteOn(0, 1, 1)));
    EXPECT_EQ(mt.GetNumTracksWithEvents(), 3);
    mt.Clear();
    EXPECT_EQ(mt.GetNumTracks(), 4);
    EXPECT_EQ(mt.GetNumTracksWithEvents(), 0);
    EXPECT_TRUE(mt.GrowTo(6));
    EXPECT_EQ(mt.GetNumTracks(), 6);
    EXPECT_EQ(mt.GetTrack(6), nullptr);

    MIDITrack mixed;
    mixed.PutEvent(At(0, Tempo(500000)));
    mixed.PutEvent(At(0, NoteOn(0, 60, 1)));
    mixed.PutEvent(At(5, NoteOn(15, 61, 1)));
    ASSERT_TRUE(mt.AssignEventsToTracks(&mixed));
    EXPECT_EQ(mt.GetNumTracks(), 17);
    EXPECT_TRUE(mt.GetTrack(0)->GetEvent(0)->IsTempo());
    EXPECT_EQ(mt.GetTrack(1)->GetEvent(0)->GetNote(), 60);
    EXPECT_EQ(mt.GetTrack(16)->GetEvent(0)->GetNote(), 61);

    ASSERT_TRUE(mt.AssignEventsToTracks(mt.GetTrack(16)));  // from one of its own tracks
    EXPECT_EQ(mt.GetTrack(16)->GetNumEvents(), 1);
}

TEST(MIDIMultiTrack, CallersTracksStayTheirs) {
    MIDITrack mine;
    {
        MIDIMultiTrack mt(2, false);
        EXPECT_EQ(mt.GetTrack(0), nullptr);
        EXPECT_TRUE(mt.SetTrack(1, &mine));
        EXPECT_FALSE(mt.GrowTo(3));
        EXPECT_FALSE(mt.AssignEventsToTracks(&mine));
        EXPECT_EQ(mt.GetTrack(1), &mine);
    }
    mine.PutEvent(At(0, NoteOn(0, 1, 1)));  // still alive after the multitrack
    EXPECT_EQ(mine.GetNumEvents(), 1);
}

}  // namespace
