// Sounds made without blocking: the bank loads in the background and their first play takes it; a bank
// that cannot load fails that play, as it fails a blocking creation.
#include "SoundTestSupport.h"

using namespace soundtest;

namespace {

// A clip made without blocking on the bank at `bank`; the creation itself always succeeds.
FMOD::Sound* nonBlockingClip(OfflineSystem& fmod, const std::vector<uint8_t>& bytes, const char* bank) {
    FMOD_CREATESOUNDEXINFO info = clipInfo(bytes);
    info.dlsname = bank;
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(fmod.system->createSound(reinterpret_cast<const char*>(bytes.data()),
                                       FMOD_OPENMEMORY | FMOD_SOFTWARE | FMOD_NONBLOCKING, &info, &sound),
              FMOD_OK);
    return sound;
}

TEST(BankLoadTest, TheFirstPlayTakesTheBankLoadedInTheBackground) {
    if (!haveBank()) GTEST_SKIP() << "no " << kBankPath;
    OfflineSystem fmod;
    auto bytes = noteClip(69);
    FMOD::Sound* early = nonBlockingClip(fmod, bytes, kBankPath);
    ASSERT_NE(early, nullptr);
    // A blocking creation on the same bank waits for the load under way and shares it.
    FMOD::Sound* later = fmod.clip(bytes);
    ASSERT_NE(later, nullptr);
    fmod.play(early);
    std::vector<float> out = fmod.mix(kRate / 2);
    EXPECT_NEAR(pitchOf(side(out, 0, 4410)), 440.0, 4.4);
    early->release();
    later->release();
}

TEST(BankLoadTest, ABankThatCannotLoadFailsTheFirstPlay) {
    OfflineSystem fmod;
    auto bytes = noteClip(69);
    FMOD::Sound* sound = nonBlockingClip(fmod, bytes, "/nonexistent/bank.sf2");
    ASSERT_NE(sound, nullptr);
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(fmod.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_ERR_FILE_NOTFOUND);
    EXPECT_EQ(channel, nullptr);
    // Asked again, the bank is tried again: still missing.
    EXPECT_EQ(fmod.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_ERR_FILE_NOTFOUND);
    sound->release();
}

}  // namespace
