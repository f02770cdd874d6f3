// A packed song of the asset kit played by the shared player in demonstration mode, frame by frame at
// 60 frames a second in a running scene, mixed offline: events in order, full score, sound at every chord.
#include <cmath>

#include "PianoPlayerTestSupport.h"
#include "TWMidiPlayEngine.h"
#include "stage/Scene.h"

namespace {

using namespace playertest;

constexpr int kRate = 44100;
constexpr int kBlockFrames = 256;         // frames the mixer renders at a time
constexpr int kFrameFrames = kRate / 60;  // frames mixed per engine frame
constexpr float kAudible = 1e-3f;         // peak that counts as sound

// The log, with the mixed frame count at each chord start.
class MixingLog : public PlayerLog {
public:
    long mixed = 0;                 // frames mixed so far
    std::vector<long> chordFrames;  // mixed at each chord start

    void playNoteStart() override {
        PlayerLog::playNoteStart();
        chordFrames.push_back(mixed);
    }
};

class EndToEndTest : public PlayerTest {
protected:
    MixingLog mixing;
    std::vector<float> peaks;  // the louder side of every mixed frame

    // The kit's song, or, while the kit is not built, a tune of ours packed the same way.
    std::string demoSong() {
        std::string kit = std::string(MELVARIN_ASSET_DIR) + "/demo-piano.sht";
        if (std::filesystem::exists(kit)) {
            stage::FileUtils::shared()->addSearchPath(MELVARIN_ASSET_DIR);
            return "demo-piano.sht";
        }
        std::vector<FileNote> notes;
        for (int i = 0; i < 32; ++i) {
            notes.push_back({300 * i, 60 + (i * 5) % 12, 250, 0});
            if (i % 4 == 0) notes.push_back({300 * i, 48, 1000, 1});
        }
        miditest::Bytes song = songFile(notes);
        EXPECT_EQ(AppContext::packAndSaveDataToFile(song.data(), song.size(), dir + "demo-piano.mid"), 1);
        return "demo-piano.sht";
    }

    // One engine frame of 1/60 s, then its audio.
    void frame() {
        stage::Director::shared()->stepFrame(1.0f / 60);
        std::vector<float> out(size_t(kFrameFrames) * 2);
        player->getEngine()->getSystem()->mix(out.data(), kFrameFrames);
        for (int i = 0; i < kFrameFrames; ++i)
            peaks.push_back(std::max(std::fabs(out[size_t(2 * i)]), std::fabs(out[size_t(2 * i + 1)])));
        mixing.mixed += kFrameFrames;
    }

    float peakBetween(long from, long to) const {
        float p = 0;
        for (long i = std::max(0L, from); i < std::min(to, long(peaks.size())); ++i)
            p = std::max(p, peaks[size_t(i)]);
        return p;
    }
};

TEST_F(EndToEndTest, ADemoSongPlaysFromStartToCompletionAudibly) {
    if (!soundtest::haveBank()) GTEST_SKIP() << soundtest::kBankPath << " is missing";
    context->soundBankPath = soundtest::kBankPath;
    if (player) player->release();
    player = context->sharePianoPlayer();
    player->retain();
    player->delegate = &mixing;
    mixing.player = player;

    ASSERT_EQ(player->loadMusic(demoSong().c_str(), false, 0, 99, false), 1);
    ASSERT_GT(player->songLength, 0);
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(player);
    stage::Director::shared()->runWithScene(scene);
    player->setAutoPlay(PlayModeDemo);
    player->startPlay(false);
    // The clock gives up the rest of a frame at every chord, so the song takes a little longer than its
    // length.
    long limit = long(player->songLength) * 2 * 60 / 1000;
    for (long i = 0; i < limit && mixing.events(PlayerEventComplete).empty(); ++i) frame();

    const std::vector<PlayerCall>& calls = mixing.calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().type, PlayerEventMode);
    EXPECT_EQ(mixing.eventValues(PlayerEventStart), std::vector<int>{player->songLength});
    // The completion ends the run with a full score over every judged melody chord.
    ASSERT_EQ(calls.back().kind, PlayerCall::Event);
    EXPECT_EQ(calls.back().type, PlayerEventComplete);
    size_t judged = mixing.events(PlayerEventHitDone).size();
    EXPECT_GT(judged, 20u);
    EXPECT_EQ(mixing.events(PlayerEventComplete), (std::vector<std::pair<int, int>>{{100, int(judged)}}));
    EXPECT_EQ(mixing.eventValues(PlayerEventHitScore), std::vector<int>(judged, 100));

    // Chords come in time order, each melody note announced before its chord and played within 24 ms of it.
    std::vector<int> chords = mixing.chordClocks();
    EXPECT_TRUE(std::is_sorted(chords.begin(), chords.end()));
    std::vector<int> announced = mixing.comingTimes();
    EXPECT_TRUE(std::is_sorted(announced.begin(), announced.end()));
    std::vector<int> pending;  // announced, not yet played
    for (const PlayerCall& call : calls) {
        if (call.kind == PlayerCall::Coming && call.note.type == MidiEvent::NoteOn)
            pending.push_back(call.note.time);
        if (call.kind != PlayerCall::Start) continue;
        auto due = std::find_if(pending.begin(), pending.end(), [&](int t) { return t > call.hold + 24; });
        for (auto t = pending.begin(); t != due; ++t)
            EXPECT_GE(*t, call.hold) << "a melody note never played";
        pending.erase(pending.begin(), due);
    }
    EXPECT_TRUE(pending.empty());
    std::vector<int> progress = mixing.eventValues(PlayerEventProgress);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LE(progress.back(), 100);

    // Silence until the first chord, then sound within one block of every chord's start.
    ASSERT_EQ(mixing.chordFrames.size(), chords.size());
    EXPECT_LT(peakBetween(0, mixing.chordFrames.front()), kAudible);
    for (long start : mixing.chordFrames) {
        EXPECT_GT(peakBetween(start, start + kBlockFrames), kAudible) << "no sound at frame " << start;
    }
}

}  // namespace
