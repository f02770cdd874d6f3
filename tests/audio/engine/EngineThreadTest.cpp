// Voices and clips started and stopped on the main thread while a mixing thread pulls the output (TSan).
#include <atomic>
#include <thread>

#include "EngineTestSupport.h"

namespace {

using namespace enginetest;

// Runs 400 rounds of starts, stops and engine ticks against a thread that keeps mixing from the
// same engine. The shared flag and peak are atomic, so the test's own variables add no data race.
// The final peak check proves that sound really was mixed during the run.
TEST(EngineThreads, MixingThreadWhileTheMainThreadStartsAndStopsVoices) {
    SampleDir dir;
    dir.writeSine("f_70.sab", 70, kFluteLoopStart, kFluteLoopEnd, 36000);
    dir.writeSine("f_61.sab", 61, 22365, 36828, 40000);
    dir.writeSine("violin_70.sab", 70, 23535, 38123, 40000);
    OfflineEngine offline;
    TWMidiPlayEngine& engine = offline.engine;
    std::atomic<bool> running{true};
    std::atomic<float> loudest{0.0f};
    std::thread mixer([&] {
        std::vector<float> block(size_t(soundtest::kBlock) * 2);
        while (running) {
            engine.getSystem()->mix(block.data(), soundtest::kBlock);
            // Load and store are separate steps, which is enough because this thread alone writes
            // the peak.
            loudest = std::max(loudest.load(), soundtest::peak(block));
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    for (int round = 0; round < 400; ++round) {
        // Switches between the two ids every 25 rounds.
        int id = round % 50 < 25 ? 131 : 133;
        engine.playNoteFlute(id, 64 + round % 8, dir.anchor().c_str(), 200 + 37 * (round % 11));
        if (round % 5 == 0) engine.playMidiNote(60 + round % 12, 80, 100, 0, 0);
        // Targets the note started seven rounds before: round 9 stops 66, which round 2 played.
        if (round % 3 == 0) engine.stopNoteFlute(64 + (round + 1) % 8, 0, 200);
        if (round % 17 == 0) engine.stopAllNoteFlute(0, 0);
        engine.noteUpdateFlute(0.01f);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    engine.stopAllNoteFlute(0, 0);
    // The loop must see false before join, which would otherwise wait forever.
    running = false;
    mixer.join();
    EXPECT_GT(loudest.load(), 0.1f);
}

}  // namespace
