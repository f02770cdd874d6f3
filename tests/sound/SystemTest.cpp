// The system's calls: clear errors for bad arguments, the offline switch, the unoffered DSP calls.
#include <cstdlib>
#include <fstream>

#include "SoundTestSupport.h"

using namespace soundtest;

namespace {

// The system is made by hand because the OfflineSystem helper already initialises in its
// constructor. 0 and 33 lie just outside the accepted channel counts, while 32 is accepted further
// down.
TEST(System, InitChecksItsArgumentsAndRunsOnce) {
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
    EXPECT_EQ(system->init(0, FMOD_INIT_OFFLINE, nullptr), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(system->init(33, FMOD_INIT_OFFLINE, nullptr), FMOD_ERR_INVALID_PARAM);
    // Room for one stereo frame. A refused init has to leave the system uninitialised, so both
    // mixing and updating answer that error.
    float out[2];
    EXPECT_EQ(system->mix(out, 1), FMOD_ERR_UNINITIALIZED);
    EXPECT_EQ(system->update(), FMOD_ERR_UNINITIALIZED);
    // The same object takes a valid init after two refused ones, so a refusal may not leave
    // half-made state behind.
    EXPECT_EQ(system->init(32, FMOD_INIT_OFFLINE, nullptr), FMOD_OK);
    EXPECT_EQ(system->init(32, FMOD_INIT_OFFLINE, nullptr), FMOD_ERR_INITIALIZED);
    EXPECT_EQ(system->release(), FMOD_OK);
    EXPECT_EQ(FMOD_System_Create(nullptr), FMOD_ERR_INVALID_PARAM);
}

TEST(System, EnvironmentSelectsTheOfflineBackEnd) {
    // Must be set before init, whose flag below does not ask for the offline back end.
    setenv("MELVARIN_AUDIO", "offline", 1);
    FMOD::System* system = nullptr;
    FMOD_System_Create(&system);
    EXPECT_EQ(system->init(32, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    // Cleared straight after init so that later tests in this process don't inherit it. The mix
    // below then also shows that the choice made at init lasts without the variable.
    unsetenv("MELVARIN_AUDIO");
    float out[2 * 10];
    EXPECT_EQ(system->mix(out, 10), FMOD_OK);
    system->release();
}

TEST(System, CreateSoundRefusesWhatItCannotRender) {
    OfflineSystem fmod;
    auto clip = noteClip(69);
    // The table below keeps a raw pointer into this string, so it must outlive the loop and stay
    // unmodified.
    std::string notBank = testing::TempDir() + "not_a_bank.sf2";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before createSound opens it.
    std::ofstream(notBank) << "this is not a sound font";
    struct Case {
        const char* what;
        FMOD_MODE mode;
        const char* bank;
        std::vector<uint8_t> bytes;
        FMOD_RESULT expected;
    } cases[] = {
        {"not MIDI", FMOD_OPENMEMORY, kBankPath, {'R', 'I', 'F', 'F', 0, 0, 0, 0}, FMOD_ERR_FORMAT},
        {"no bank", FMOD_OPENMEMORY, nullptr, clip, FMOD_ERR_INVALID_PARAM},
        {"missing bank", FMOD_OPENMEMORY, "/nonexistent/bank.dls", clip, FMOD_ERR_FILE_NOTFOUND},
        {"not a bank", FMOD_OPENMEMORY, notBank.c_str(), clip, FMOD_ERR_FILE_BAD},
        {"from a file name", FMOD_DEFAULT, kBankPath, clip, FMOD_ERR_UNSUPPORTED},
        {"user stream mode", FMOD_OPENMEMORY | FMOD_OPENUSER, kBankPath, clip, FMOD_ERR_UNSUPPORTED},
    };
    for (const Case& c : cases) {
        // The length comes from the row's own bytes, 8 for the RIFF row. The default bank is then
        // replaced by the row's.
        FMOD_CREATESOUNDEXINFO info = clipInfo(c.bytes);
        info.dlsname = c.bank;
        FMOD::Sound* sound = reinterpret_cast<FMOD::Sound*>(&info);  // must come back null
        EXPECT_EQ(
            fmod.system->createSound(reinterpret_cast<const char*>(c.bytes.data()), c.mode, &info, &sound),
            c.expected)
            << c.what;
        EXPECT_EQ(sound, nullptr) << c.what;
    }
    FMOD::Sound* sound;
    // Without a record the call has neither a length for the bytes nor a bank, so even a good clip
    // is refused.
    EXPECT_EQ(fmod.system->createSound(reinterpret_cast<const char*>(clip.data()), FMOD_OPENMEMORY, nullptr,
                                       &sound),
              FMOD_ERR_INVALID_PARAM);
}

TEST(System, CreateStreamRefusesWhatItCannotPlay) {
    OfflineSystem fmod;
    struct Case {
        const char* what;
        void (*change)(FMOD_CREATESOUNDEXINFO&);
        FMOD_RESULT expected;
    } cases[] = {
        {"8-bit", [](FMOD_CREATESOUNDEXINFO& i) { i.format = FMOD_SOUND_FORMAT_NONE; }, FMOD_ERR_FORMAT},
        {"three channels", [](FMOD_CREATESOUNDEXINFO& i) { i.numchannels = 3; }, FMOD_ERR_FORMAT},
        {"no channels", [](FMOD_CREATESOUNDEXINFO& i) { i.numchannels = 0; }, FMOD_ERR_FORMAT},
        {"rate 0", [](FMOD_CREATESOUNDEXINFO& i) { i.defaultfrequency = 0; }, FMOD_ERR_INVALID_PARAM},
        {"rate absurd", [](FMOD_CREATESOUNDEXINFO& i) { i.defaultfrequency = 50000000; },
         FMOD_ERR_INVALID_PARAM},
        {"shorter than a frame", [](FMOD_CREATESOUNDEXINFO& i) { i.length = 1; }, FMOD_ERR_INVALID_PARAM},
        {"no read callback", [](FMOD_CREATESOUNDEXINFO& i) { i.pcmreadcallback = nullptr; },
         FMOD_ERR_INVALID_PARAM},
        {"no record size", [](FMOD_CREATESOUNDEXINFO& i) { i.cbsize = 0; }, FMOD_ERR_INVALID_PARAM},
    };
    for (const Case& c : cases) {
        // Built afresh for each row so that changes don't add up. Unchanged, it describes 44100
        // bytes: 22050 mono frames of 2 bytes, which is why a length of 1 is less than a frame.
        FMOD_CREATESOUNDEXINFO info = streamInfo(22050, 1.0, readSource, nullptr, nullptr);
        c.change(info);
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(fmod.system->createStream(nullptr, FMOD_OPENUSER, &info, &sound), c.expected) << c.what;
        EXPECT_EQ(sound, nullptr) << c.what;
    }
}

TEST(System, PlaySoundAndModesAnswerClearly) {
    OfflineSystem fmod;
    PcmSource source;
    FMOD::Sound* sound = fmod.stream(source, 1.0);
    // A non-null start value, never dereferenced, so the null check below proves that the failed
    // call cleared it.
    FMOD::Channel* channel = reinterpret_cast<FMOD::Channel*>(&source);
    EXPECT_EQ(fmod.system->playSound(FMOD_CHANNEL_FREE, nullptr, false, &channel), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(channel, nullptr);
    EXPECT_EQ(fmod.system->playSound(FMOD_CHANNELINDEX(3), sound, false, &channel), FMOD_ERR_INVALID_PARAM);
    // The channel result is optional: a caller that needs no handle may pass null.
    EXPECT_EQ(fmod.system->playSound(FMOD_CHANNEL_FREE, sound, false, nullptr), FMOD_OK);
    EXPECT_EQ(sound->setMode(FMOD_LOOP_OFF), FMOD_OK);
    EXPECT_EQ(sound->setMode(0x2), FMOD_ERR_UNSUPPORTED);  // looping
    void* data = nullptr;
    EXPECT_EQ(sound->getUserData(&data), FMOD_OK);
    // sourceOf depends on this round trip to find a stream's source inside the callbacks.
    EXPECT_EQ(data, &source);
    EXPECT_EQ(sound->getUserData(nullptr), FMOD_ERR_INVALID_PARAM);
    unsigned ms;
    // A channel that is really playing, so the errors below concern the unit and the null pointer,
    // not a stale handle.
    channel = fmod.play(sound);
    EXPECT_EQ(channel->getPosition(&ms, FMOD_TIMEUNIT_PCM), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(channel->getPosition(nullptr, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_PARAM);
}

TEST(System, PitchShiftCallsAnswerUnsupported) {
    OfflineSystem fmod;
    PcmSource source;
    FMOD::Channel* channel = fmod.play(fmod.stream(source, 1.0));
    FMOD::DSP* dsp = reinterpret_cast<FMOD::DSP*>(&source);
    EXPECT_EQ(fmod.system->createDSPByType(FMOD_DSP_TYPE_PITCHSHIFT, &dsp), FMOD_ERR_UNSUPPORTED);
    EXPECT_EQ(dsp, nullptr);
    // dsp is null by now, yet the answer is still "unsupported" and not a complaint about the
    // argument.
    EXPECT_EQ(channel->addDSP(dsp, nullptr), FMOD_ERR_UNSUPPORTED);
}

TEST(System, AFullCommandQueueRefusesUntilSomebodyMixes) {
    OfflineSystem fmod;
    PcmSource source;
    FMOD::Sound* sound = fmod.stream(source, 1.0);
    FMOD_RESULT result = FMOD_OK;
    int plays = 0;
    // Nothing mixes during the loop, so the play commands pile up. The bound stops the test from
    // spinning forever if no refusal comes. The refused call is counted too, so the first refusal
    // must come by call 4999 to pass the check below.
    for (; plays < 5000 && result == FMOD_OK; ++plays)
        result = fmod.system->playSound(FMOD_CHANNEL_FREE, sound, false, nullptr);
    EXPECT_EQ(result, FMOD_ERR_MEMORY);
    EXPECT_LT(plays, 5000);
    // One block is enough for the mixer to make room again.
    fmod.mix(kBlock);
    EXPECT_EQ(fmod.system->playSound(FMOD_CHANNEL_FREE, sound, false, nullptr), FMOD_OK);
    EXPECT_EQ(sound->release(), FMOD_OK);
}

TEST(System, ReleasedSoundsAreFreedOnceTheMixerLetsGo) {
    // Under AddressSanitizer this shows neither a leak nor a use after free.
    OfflineSystem fmod;
    // Locals die in reverse order, so this source goes before the system does. Releasing the
    // system must therefore not read from the stream left playing at the end.
    PcmSource source;
    for (int i = 0; i < 100; ++i) {
        FMOD::Sound* sound = fmod.stream(source, 1.0);
        fmod.play(sound);
        // Mixes on rounds 0, 3, up to 99, which is 34 of the 100. In the other rounds the sound is
        // released before any mix has followed its play, so both orders are covered.
        if (i % 3 == 0) fmod.mix(kBlock);
        sound->release();
        fmod.system->update();
    }
    // Round 99 mixed before its release, so one more block is needed for the mixer to see that
    // release before the last update.
    fmod.mix(kBlock);
    EXPECT_EQ(fmod.system->update(), FMOD_OK);
    // Sounds never released go with the system.
    fmod.play(fmod.stream(source, 1.0));
}

}  // namespace
