// The fixed message ring.
#include <gtest/gtest.h>

#include "MidiTestSupport.h"
#include "midi/MIDIQueue.h"

using namespace tonwell;
using namespace miditest;

namespace {

TEST(MIDIQueue, RingWrapsAndRefusesWhenFull) {
    MIDIQueue q(2);
    EXPECT_FALSE(q.CanGet());
    EXPECT_EQ(q.Get(), nullptr);
    EXPECT_TRUE(q.Put(At(1, NoteOn(0, 1, 1))));
    EXPECT_TRUE(q.Put(At(2, NoteOn(0, 2, 1))));
    EXPECT_FALSE(q.CanPut());
    EXPECT_FALSE(q.Put(At(3, NoteOn(0, 3, 1))));
    // Frees the slot of the message at 1, so the next Put wraps round while the message at 2 stays
    // the oldest.
    q.Next();
    EXPECT_TRUE(q.Put(At(3, NoteOn(0, 3, 1))));  // into the freed slot at the front
    EXPECT_EQ(q.Get()->GetNote(), 2);
    q.Next();
    EXPECT_EQ(q.Get()->GetNote(), 3);
    q.Clear();
    EXPECT_FALSE(q.CanGet());

    // With no slots the ring is full from the start, so Put has to refuse.
    MIDIQueue none(0);
    EXPECT_FALSE(none.Put(At(0, NoteOn(0, 1, 1))));
}

}  // namespace
