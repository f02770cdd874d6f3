// FluidSynth's own player plays a file our writer made, start to end, and it sounds.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "MidiTestSupport.h"

using namespace tonwell;
using namespace miditest;

namespace {

const char* const kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// A short tune: tempo, a program change and a rising arpeggio, about 1.5 s.
Bytes WrittenTune() {
    MIDIMultiTrack mt(1);
    mt.SetClksPerBeat(480);
    MIDITrack& t = *mt.GetTrack(0);
    t.PutEvent(At(0, Tempo(500000)));
    MIDIMessage program;
    program.SetProgramChange(0, 0);
    t.PutEvent(At(0, program));
    for (int i = 0; i < 6; ++i) {
        t.PutEvent(At(i * 240, NoteOn(0, 60 + i * 2, 100)));
        t.PutEvent(At(i * 240 + 200, NoteOn(0, 60 + i * 2, 0)));
    }
    return Write(mt, 1);
}

TEST(FluidSynthPlayback, PlaysOurFileToTheEnd) {
    if (!std::filesystem::exists(kSoundFont)) GTEST_SKIP() << "no sound font at " << kSoundFont;
    const Bytes file = WrittenTune();
    ASSERT_FALSE(file.empty());

    fluid_settings_t* settings = new_fluid_settings();
    // Driven by the samples we render, not the wall clock.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setnum(settings, "synth.sample-rate", 44100);
    fluid_synth_t* synth = new_fluid_synth(settings);
    ASSERT_NE(fluid_synth_sfload(synth, kSoundFont, 1), FLUID_FAILED);
    fluid_player_t* player = new_fluid_player(synth);
    ASSERT_EQ(fluid_player_add_mem(player, file.data(), file.size()), FLUID_OK);
    ASSERT_EQ(fluid_player_play(player), FLUID_OK);

    const int block = 512;
    std::vector<float> left(block), right(block);
    float peak = 0;
    int blocks = 0;
    for (; blocks < 10 * 44100 / block && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING; ++blocks) {
        fluid_synth_write_float(synth, block, left.data(), 0, 1, right.data(), 0, 1);
        for (int i = 0; i < block; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    }
    const int status = fluid_player_get_status(player);
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);

    EXPECT_EQ(status, FLUID_PLAYER_DONE);
    EXPECT_GT(blocks * block, 44100);  // it played the tune's length, not stopped at once
    EXPECT_GT(peak, 0.01f);
}

}  // namespace
