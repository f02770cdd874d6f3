// The sound engine mixed offline: the clip pool, the staged chord, voices, instrument switches, stealing.
#include "EngineTestSupport.h"

namespace {

using namespace enginetest;

// Drives the sound engine without a sound card: a test calls the engine, then offline.play(ms)
// moves time on and returns the samples mixed meanwhile. Checks therefore look either at that
// audio, by pitch or peak, or at the states of the voices. Fades and freed voices show only after
// enough time has been played. Flute and violin notes use sine files written for each test, while
// clips and the staged chord need the sound bank.
class EngineTest : public ::testing::Test {
protected:
    // Declared before the engine, so the folder is destroyed after it and outlives whatever the
    // engine still has open.
    SampleDir dir;
    OfflineEngine offline;
    // Bound to a member of offline, so it has to be declared after it.
    TWMidiPlayEngine& engine = offline.engine;

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running without a sound system.
        ASSERT_TRUE(engine.getSystem());
        dir.writeSine("f_70.sab", 70, kFluteLoopStart, kFluteLoopEnd, 36000);
        dir.writeSine("f_61.sab", 61, 22365, 36828, 40000);
        dir.writeSine("violin_70.sab", 70, 23535, 38123, 40000);
    }

    void requireBank() {
        if (!soundtest::haveBank()) GTEST_SKIP() << kBankPath << " is missing";
    }

    int flute(int note, long durationMs = 5000, int id = 131) {
        // Passes on the engine's answer: 1 when the note was handled, even silently, and 0 when no
        // voice was free.
        return engine.playNoteFlute(id, note, dir.anchor().c_str(), durationMs);
    }

    // Voices in each state.
    int voicesIn(InstrumentNote::State state) {
        int n = 0;
        for (int i = 0; i < TWMidiPlayEngine::kVoiceCount; ++i) {
            InstrumentNote* voice = engine.getVoice(i);
            // A slot without a voice object counts as idle, so an unused engine reports all
            // kVoiceCount voices idle.
            if (voice ? voice->getState() == state : state == InstrumentNote::Idle) ++n;
        }
        return n;
    }
};

TEST(EngineWithoutSound, EveryCallDoesNothing) {
    // No sound system has been set up here. Calls without a result are checked only by returning
    // normally.
    TWMidiPlayEngine engine;
    EXPECT_EQ(engine.getSystem(), nullptr);
    EXPECT_EQ(engine.playMidiNote(60, 100, 300, 0, 0), 0);
    engine.addNoteBegin();
    engine.addNote(60, 100, 0, 300, 0, 127, true);
    engine.prepareSoundAllNotes();
    EXPECT_FALSE(engine.isReadySoundAvailable());
    engine.playReadySound();
    EXPECT_EQ(engine.playSoundMidiStream("MThd", 4), 0);
    EXPECT_EQ(engine.playNoteFlute(131, 69, "/nowhere/flute.wav", 500), 0);
    engine.noteUpdateFlute(0.01f);
    engine.stopAllNoteFlute(0, 0);
}

TEST_F(EngineTest, ANoteClipOf69SoundsAt440Hz) {
    requireBank();
    EXPECT_EQ(engine.playMidiNote(69, 100, 600, 0, 0), 1);
    auto out = offline.play(600);
    // The first 100 ms are left out to skip the attack, and 4.4 Hz is one percent of 440.
    EXPECT_NEAR(soundtest::pitchOf(slice(out, 100, 500)), 440.0, 4.4);
    EXPECT_EQ(engine.playSoundMidiStream(nullptr, 10), 0);
    EXPECT_EQ(engine.playSoundMidiStream("not a MIDI file", 15), 0);
}

TEST_F(EngineTest, The21stClipStopsTheFirst) {
    requireBank();
    engine.playMidiNote(69, 100, 3000, 19, 0);  // an organ holds its level
    auto before = offline.play(200);
    // With the organ these make 20 clips, which still fit together; the next one takes the organ's
    // place.
    for (int i = 0; i < 19; ++i) engine.playMidiNote(60, 0, 10, 0, 0);  // silent clips
    auto twenty = offline.play(200);
    engine.playMidiNote(60, 0, 10, 0, 0);
    auto after = offline.play(600);
    EXPECT_GT(peakBetween(before, 100, 200), 0.01f);
    EXPECT_GT(peakBetween(twenty, 100, 200), 0.5f * peakBetween(before, 100, 200));
    // Measured from 400 ms on, to give the stopped organ time to fade.
    EXPECT_LT(peakBetween(after, 400, 600), 0.01f * peakBetween(before, 100, 200));
}

TEST_F(EngineTest, TheStagedChordSurvivesTheRotationOfThePool) {
    requireBank();
    engine.addNoteBegin();
    engine.addNote(81, 100, 73, 1000, 0, 127, true);
    engine.prepareSoundAllNotes();
    ASSERT_TRUE(engine.isReadySoundAvailable());
    // More clips than the pool of 20 holds, so every slot is reused while the chord waits.
    for (int i = 0; i < 25; ++i) engine.playMidiNote(60, 0, 10, 0, 0);
    offline.play(300);
    ASSERT_TRUE(engine.isReadySoundAvailable());
    engine.playReadySound();
    // Playing uses the chord up; it has to be staged again before it can sound again.
    EXPECT_FALSE(engine.isReadySoundAvailable());
    auto out = offline.play(600);
    EXPECT_NEAR(soundtest::pitchOf(slice(out, 100, 500), kRate, 200, 2000), 880.0, 8.8);

    // A staged chord dropped by the player stays silent.
    engine.addNoteBegin();
    engine.addNote(81, 100, 73, 1000, 0, 127, true);
    engine.prepareSoundAllNotes();
    engine.releaseReadySound();
    engine.playReadySound();
    EXPECT_FALSE(engine.isReadySoundAvailable());
}

TEST_F(EngineTest, AFluteNoteSoundsAtItsPitchAndFades) {
    // The flute files were recorded at 70 and 61, so a correct 440 Hz also shows that the sample
    // is shifted to the note.
    EXPECT_EQ(flute(69, 3000), 1);
    auto out = offline.play(600);
    EXPECT_NEAR(soundtest::pitchOf(slice(out, 100, 500)), 440.0, 4.4);
    engine.stopNoteFlute(70, 0, 0);  // another note: nothing changes
    EXPECT_EQ(voicesIn(InstrumentNote::Sounding), 1);
    engine.stopNoteFlute(69, 0, 0);
    EXPECT_EQ(voicesIn(InstrumentNote::Releasing), 1);
    offline.play(600);
    EXPECT_EQ(voicesIn(InstrumentNote::Idle), TWMidiPlayEngine::kVoiceCount);
    EXPECT_EQ(flute(30), 1);  // no row covers it: silent, yet handled
    EXPECT_EQ(voicesIn(InstrumentNote::Idle), TWMidiPlayEngine::kVoiceCount);
}

TEST_F(EngineTest, SixteenVoicesAtMostAndFreedVoicesAreReused) {
    // Notes 65 to 73, then 65 to 71 again: a repeated note takes a voice of its own.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(flute(65 + i % 9), 1);
    EXPECT_EQ(voicesIn(InstrumentNote::Sounding), 16);
    EXPECT_EQ(engine.findAvaiableFluteNote(), -1);
    // A seventeenth note is refused; it does not cut off one that sounds.
    EXPECT_EQ(flute(69), 0);
    engine.stopAllNoteFlute(0, 0);
    // Stopped voices stay taken until their fade is over, so time has to pass before one is free.
    offline.play(520);
    EXPECT_EQ(engine.findAvaiableFluteNote(), 0);
    EXPECT_EQ(flute(69), 1);
}

TEST_F(EngineTest, VoicesWhoseChannelsAreTakenPlayAgain) {
    for (int i = 0; i < 16; ++i) flute(69, 20000);
    offline.play(50);
    // 17 more plays than the 32 channels hold: the sixteen voices started first lose theirs.
    std::vector<std::unique_ptr<soundtest::PcmSource>> sources;
    // 16 voices and 33 streams make 49 plays for 32 channels, so 17 are pushed out: the 16 voices
    // and the first stream. Each source is held by pointer and keeps its address while the vector
    // grows.
    for (int i = 0; i < 17 + 16; ++i) {
        sources.push_back(std::make_unique<soundtest::PcmSource>());
        FMOD_CREATESOUNDEXINFO info = soundtest::sourceInfo(*sources.back(), 3.0);
        FMOD::Sound* sound = nullptr;
        engine.getSystem()->createStream(nullptr, FMOD_OPENUSER, &info, &sound);
        engine.getSystem()->playSound(FMOD_CHANNEL_FREE, sound, false, nullptr);
    }
    offline.play(10);
    EXPECT_EQ(voicesIn(InstrumentNote::Idle), 16);
    // A voice whose channel was taken must count as free, or the engine would have none left to
    // give.
    EXPECT_EQ(flute(69), 1);
    EXPECT_EQ(voicesIn(InstrumentNote::Sounding), 1);
}

TEST_F(EngineTest, AnInstrumentSwitchKeepsTheFadingVoicesSamples) {
    flute(69, 3000);
    offline.play(100);
    engine.stopAllNoteFlute(0, 0);
    EXPECT_EQ(flute(30, 3000, 133), 1);  // the violin, on a note it lacks; the flute is the previous one
    engine.stopNoteFlute(30, 0, 0);      // deletes the flute while its voice still fades
    auto out = offline.play(300);
    // The flute would fall silent here if its samples went away with the instrument.
    EXPECT_GT(peakBetween(out, 200, 300), 0.02f);
    EXPECT_EQ(engine.getVoice(0)->getState(), InstrumentNote::Releasing);
    EXPECT_EQ(flute(64, 3000, 131), 1);  // back to the flute: its samples are read again
    offline.play(100);
    EXPECT_EQ(voicesIn(InstrumentNote::Sounding), 1);
}

TEST_F(EngineTest, BaseVolumeReachesEveryVoice) {
    flute(69, 3000);
    flute(65, 3000);
    // Both voices already sound, so the new volume has to reach running voices and not just later
    // ones.
    engine.setBaseVolume(0.4f);
    engine.changeVolumeBySpeed(-10.0f);
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(engine.getVoice(i)->getBaseVolume(), 0.3f);
}

}  // namespace
