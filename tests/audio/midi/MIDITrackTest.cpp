// Track storage: chunks and the event limit, access checks, the append forms, merging.
#include <gtest/gtest.h>

#include "MidiTestSupport.h"
#include "midi/MIDITrack.h"

using namespace tonwell;
using namespace miditest;

namespace {

TEST(MIDITrack, GrowsInChunksUpToItsLimit) {
    MIDITrack t;
    EXPECT_EQ(t.GetBufferSize(), 0);
    for (int i = 0; i < 600; ++i) ASSERT_TRUE(t.PutEvent(At(i, NoteOn(0, 60, 1))));
    // Room is counted in chunks of 512 events, so 600 events need two.
    EXPECT_EQ(t.GetBufferSize(), 1024);  // two chunks
    while (t.GetNumEvents() < 261120) ASSERT_TRUE(t.PutEvent(At(0, NoteOn(0, 60, 1))));
    // The limit is 510 chunks of 512, or 261120 events. A refused event must leave both the count
    // and the room unchanged.
    EXPECT_FALSE(t.PutEvent(At(0, NoteOn(0, 60, 1))));
    EXPECT_EQ(t.GetNumEvents(), 261120);
    EXPECT_EQ(t.GetBufferSize(), 510 * 512);
}

TEST(MIDITrack, MemoryFollowsTheEventsAndEventsNeverMove) {
    MIDITrack t;
    ASSERT_TRUE(t.PutEvent(At(0, NoteOn(0, 60, 1))));
    EXPECT_EQ(t.GetBufferSize(), 1024);   // the room of two chunks...
    EXPECT_LE(t.GetAllocatedSize(), 16);  // ...but memory for a few events
    const MIDITimedBigMessage* first = t.GetEvent(0);
    // Addresses are noted as the events are appended and compared once the track has grown,
    // because callers may hold pointers across later appends.
    std::vector<const MIDITimedBigMessage*> seen;
    for (int i = 1; i < 5000; ++i) {
        ASSERT_TRUE(t.PutEvent(At(i, NoteOn(0, 60, 1))));
        seen.push_back(t.GetEvent(i));
    }
    // Spare memory stays below one chunk, however many events there are.
    EXPECT_LT(t.GetAllocatedSize(), 5000 + 512);
    EXPECT_EQ(t.GetEvent(0), first);
    for (int i = 1; i < 5000; ++i) {
        ASSERT_EQ(t.GetEvent(i), seen[size_t(i - 1)]) << i;
        ASSERT_EQ(t.GetEvent(i)->GetTime(), MIDIClockTime(i)) << i;
    }
    // 5000 events fill nine chunks and part of a tenth, so 10 * 512 = 5120 remain.
    t.Shrink();
    EXPECT_EQ(t.GetBufferSize(), 5120);
    EXPECT_EQ(t.GetEvent(4999)->GetTime(), 4999u);
}

TEST(MIDITrack, ExpandShrinkAndClear) {
    MIDITrack reserved(1000);
    EXPECT_EQ(reserved.GetBufferSize(), 1024);

    MIDITrack t;
    EXPECT_TRUE(t.Expand(510 * 512));  // 511 chunks
    // The track already has its largest number of chunks, so even a request for no more events
    // fails.
    EXPECT_FALSE(t.Expand(0));
    // One event more than a chunk holds, so Shrink has to keep the second chunk.
    for (int i = 0; i < 513; ++i) t.PutEvent(At(i, NoteOn(0, 60, 1)));
    t.Shrink();
    EXPECT_EQ(t.GetBufferSize(), 1024);
    // Clear forgets the events but keeps their room; it takes Shrink afterwards to give it back.
    t.Clear();
    EXPECT_EQ(t.GetNumEvents(), 0);
    EXPECT_EQ(t.GetBufferSize(), 1024);
    t.Shrink();
    EXPECT_EQ(t.GetBufferSize(), 0);
}

TEST(MIDITrack, AccessOutsideTheEventsGivesNothing) {
    MIDITrack t;
    t.PutEvent(At(5, NoteOn(0, 60, 1)));
    EXPECT_EQ(t.GetEvent(-1), nullptr);
    EXPECT_EQ(t.GetEvent(1), nullptr);
    EXPECT_EQ(t.GetEventAddress(1), nullptr);
    EXPECT_FALSE(t.SetEvent(1, At(0, NoteOn(0, 1, 1))));
    EXPECT_FALSE(t.MakeEventNoOp(-1));
    // Only the message is blanked. The time stays, so the order of the track is not disturbed.
    ASSERT_TRUE(t.MakeEventNoOp(0));
    EXPECT_TRUE(t.GetEvent(0)->IsNoOp());
    EXPECT_EQ(t.GetEvent(0)->GetTime(), 5u);
}

TEST(MIDITrack, AppendForms) {
    MIDITrack t;
    MIDIDeltaTimedBigMessage delta(MIDIBigMessage(NoteOn(0, 60, 1)), 30);
    t.PutEvent(At(100, NoteOn(0, 60, 1)));
    // A delta event is placed relative to the last event in the track: 100 + 30 = 130.
    t.PutEvent(delta);
    EXPECT_EQ(t.GetEvent(1)->GetTime(), 130u);

    MIDITimedBigMessage moved = At(140, NoteOn(0, 61, 2));
    // Takes the contents out of its argument: the source keeps its time, but its status becomes 0.
    ASSERT_TRUE(t.PutEvent2(moved));
    EXPECT_EQ(moved.GetTime(), 140u);
    EXPECT_EQ(moved.GetStatus(), 0);
    EXPECT_EQ(t.GetEvent(2)->GetNote(), 61);

    ASSERT_TRUE(t.PutTextEvent(150, META_TRACK_NAME, "Lead"));
    // The given length cuts the text to three characters; without one, as above, the whole string
    // is stored.
    ASSERT_TRUE(t.PutTextEvent(160, META_GENERIC_TEXT, "abcdef", 3));
    EXPECT_EQ(t.GetEvent(3)->GetSysEx()->GetLength(), 4);
    EXPECT_EQ(t.GetEvent(4)->GetSysEx()->GetLength(), 3);
    EXPECT_TRUE(t.GetEvent(4)->IsTextEvent());

    MIDITrack copy(t);
    ASSERT_EQ(copy.GetNumEvents(), 5);
    // A copy owns its own text blocks. Sharing them would tie the two tracks' lifetimes together.
    EXPECT_NE(copy.GetEvent(3)->GetSysEx(), t.GetEvent(3)->GetSysEx());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(*copy.GetEvent(i) == *t.GetEvent(i));
}

TEST(MIDITrack, FindEventNumberAndOrder) {
    MIDITrack t;
    for (MIDIClockTime time : {0u, 10u, 10u, 20u}) t.PutEvent(At(time, NoteOn(0, 60, 1)));
    int n = -1;
    // With equal times the first event is found. When no event is late enough, the call fails and
    // the number is the event count.
    EXPECT_TRUE(t.FindEventNumber(10, &n));
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(t.FindEventNumber(21, &n));
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(t.EventsOrderOK());
    t.PutEvent(At(19, NoteOn(0, 60, 1)));
    EXPECT_FALSE(t.EventsOrderOK());
}

TEST(MIDITrack, ClearAndMergeKeepsTimeOrderAndOneDataEnd) {
    MIDITimedBigMessage end;
    end.SetDataEnd();
    end.SetTime(40);
    MIDITrack a, b;
    a.PutEvent(At(0, NoteOn(0, 1, 1)));
    a.PutEvent(At(20, NoteOn(0, 2, 1)));
    // Blanks note 2 at clock 20; the merge leaves such events out, so it is absent from the
    // expected notes.
    a.MakeEventNoOp(a.GetNumEvents() - 1);
    a.PutEvent(At(30, NoteOn(0, 3, 1)));
    b.PutEvent(At(0, NoteOn(1, 4, 1)));
    b.PutEvent(At(25, NoteOn(1, 5, 1)));
    b.PutEvent(end);

    MIDITrack merged;
    merged.PutEvent(At(0, NoteOn(9, 9, 9)));  // replaced, not kept
    merged.ClearAndMerge(&a, &b);
    // At clock 0 both tracks have a note, and the first source's comes first. The fifth event is
    // the single data end.
    const int expectedNotes[] = {1, 4, 5, 3};
    ASSERT_EQ(merged.GetNumEvents(), 5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(merged.GetEvent(i)->GetNote(), expectedNotes[i]);
    EXPECT_TRUE(merged.GetEvent(4)->IsDataEnd());
    EXPECT_EQ(merged.GetEvent(4)->GetTime(), 40u);

    // The result must not overwrite events that are still to be read.
    a.ClearAndMerge(&a, &b);  // a source may be the track itself
    EXPECT_EQ(a.GetNumEvents(), 5);
}

TEST(MIDITrack, RemoveIdenticalEventsLooksWithinTheWindow) {
    MIDITrack t;
    for (int note : {60, 61, 60, 62, 62}) t.PutEvent(At(0, NoteOn(0, note, 1)));
    // A window of 2 reaches only the next event, so the 60s at 0 and 2 are missed until it is 3.
    // The earlier of two equal events is the one blanked.
    EXPECT_EQ(t.RemoveIdenticalEvents(2), 1);  // only the neighbouring 62s
    EXPECT_TRUE(t.GetEvent(3)->IsNoOp());
    EXPECT_EQ(t.RemoveIdenticalEvents(3), 1);  // the 60s two apart
    EXPECT_TRUE(t.GetEvent(0)->IsNoOp());
}

}  // namespace
