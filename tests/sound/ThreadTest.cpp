// The main thread starting, controlling and releasing sounds while a mixing thread runs.
#include <chrono>
#include <cstdlib>

#include "SoundTestSupport.h"

using namespace soundtest;

namespace {

// Plays, controls, stops and releases streams (and clips when the bank is there) for rounds rounds, freeing
// each stream's source right after its release; checks each source heard set-position 0 first, on the mixer.
// Each round waits about wait, every other one until the stream was read; answers how many streams
// were heard at all.
int churn(FMOD::System* system, int rounds, std::chrono::microseconds wait, std::thread::id mixingThread) {
    int heard = 0;
    auto clipBytes = noteClip(69, 0, 20);
    FMOD_CREATESOUNDEXINFO clip = clipInfo(clipBytes);
    for (int round = 0; round < rounds; ++round) {
        auto source = std::make_unique<PcmSource>();
        source->rate = 8000 + 3000 * (round % 13);
        source->readDelay = wait / 4;  // so that releases often meet a read in progress
        FMOD_CREATESOUNDEXINFO info = sourceInfo(*source, 0.5);
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(system->createStream(nullptr, FMOD_OPENUSER, &info, &sound), FMOD_OK);
        FMOD::Channel* channel = nullptr;
        system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
        if (haveBank() && round % 4 == 0) {
            FMOD::Sound* note = nullptr;
            system->createSound(reinterpret_cast<const char*>(clipBytes.data()), FMOD_OPENMEMORY, &clip,
                                &note);
            system->playSound(FMOD_CHANNEL_FREE, note, false, nullptr);
            if (round % 8 == 0) note->release();
        }
        std::this_thread::sleep_for(wait * (5 + round % 7) / 8);
        // Every other round also waits (bounded) for the mixer's first read, so that a loaded machine
        // that is slow to run the mixing thread still has half the streams heard.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (round % 2 == 0 && source->calls().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        unsigned ms;
        channel->setVolume(0.3f);
        channel->getPosition(&ms, FMOD_TIMEUNIT_MS);
        if (round % 3 == 0) channel->setPaused(true);
        if (round % 2 == 0) channel->stop();
        system->update();
        EXPECT_EQ(sound->release(), FMOD_OK);
        auto calls = source->calls();
        source.reset();
        if (calls.empty()) continue;
        ++heard;
        EXPECT_FALSE(calls.front().read) << round;
        EXPECT_EQ(calls.front().value, 0u) << round;
        for (const SourceCall& call : calls) {
            if (mixingThread == std::thread::id()) {
                EXPECT_NE(call.thread, std::this_thread::get_id());
            } else {
                EXPECT_EQ(call.thread, mixingThread);
            }
        }
    }
    return heard;
}

TEST(Threads, OfflineMixingOnItsOwnThreadWhileTheMainThreadPlays) {
    OfflineSystem fmod;
    std::atomic<bool> running{true};
    std::thread mixer([&] {
        std::vector<float> out(kBlock * 2);
        while (running) {
            fmod.system->mix(out.data(), kBlock);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    EXPECT_GE(churn(fmod.system, 300, std::chrono::microseconds(1000), mixer.get_id()), 150);
    running = false;
    mixer.join();
}

TEST(Threads, SdlCallbackThreadWhileTheMainThreadPlays) {
    // SDL's dummy driver pulls blocks in real time without a sound card.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    setenv("SDL_AUDIODRIVER", driver ? driver : "dummy", 1);
    FMOD::System* system = nullptr;
    FMOD_System_Create(&system);
    FMOD_RESULT result = system->init(32, FMOD_INIT_NORMAL, nullptr);
    if (!driver) unsetenv("SDL_AUDIODRIVER");
    if (result != FMOD_OK) {
        system->release();
        GTEST_SKIP() << "no SDL audio driver";
    }
    float out[2];
    EXPECT_EQ(system->mix(out, 1), FMOD_ERR_UNSUPPORTED);
    EXPECT_GE(churn(system, 60, std::chrono::microseconds(8000), std::thread::id()), 30);
    system->release();
}

}  // namespace
