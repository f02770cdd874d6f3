// The stand-alone processors: transposer, rechanneliser and chains.
#include <gtest/gtest.h>

#include "MidiTestSupport.h"
#include "midi/MIDIMultiProcessor.h"
#include "midi/MIDIProcessorRechannelizer.h"
#include "midi/MIDIProcessorTransposer.h"

using namespace tonwell;
using namespace miditest;

namespace {

TEST(MIDIProcessor, TransposerMovesNotesAndDropsThoseOutOfRange) {
    MIDIProcessorTransposer t;
    t.SetChannelTranspose(0, 12);
    // The offsets land one step outside the note range 0..127: 60 - 61 = -1 on channel 1 and 116 +
    // 12 = 128 on channel 0, so Process returns false for both.
    t.SetChannelTranspose(1, -61);
    MIDITimedBigMessage up = At(0, NoteOn(0, 100, 1)), down = At(0, NoteOff(1, 60, 0)),
                        top = At(0, NoteOn(0, 116, 1));
    // Its program number 60 on channel 1 would be dropped if it were shifted like a note.
    MIDITimedBigMessage program = At(0, MIDIMessage());
    program.SetProgramChange(1, 60);
    EXPECT_TRUE(t.Process(&up));
    EXPECT_EQ(up.GetNote(), 112);
    EXPECT_FALSE(t.Process(&down));
    EXPECT_FALSE(t.Process(&top));
    EXPECT_TRUE(t.Process(&program));
    EXPECT_EQ(program.GetPGValue(), 60);
}

TEST(MIDIProcessor, RechannelizerAndChain) {
    MIDIProcessorRechannelizer r;
    r.SetRechanMap(2, 9);
    // A map value of -1 drops the channel's messages, so Process returns false.
    r.SetRechanMap(3, -1);
    MIDIProcessorTransposer t;
    t.SetAllTranspose(1);
    MIDIMultiProcessor chain;
    chain.Add(&r);
    chain.Add(&t);
    MIDITimedBigMessage a = At(0, NoteOn(2, 60, 1)), b = At(0, NoteOn(3, 60, 1)), tempo = At(0, Tempo(1));
    EXPECT_TRUE(chain.Process(&a));
    EXPECT_EQ(a.GetChannel(), 9);
    EXPECT_EQ(a.GetNote(), 61);
    EXPECT_FALSE(chain.Process(&b));
    // A tempo has no channel or note, so neither processor may change or drop it.
    EXPECT_TRUE(chain.Process(&tempo));
}

}  // namespace
