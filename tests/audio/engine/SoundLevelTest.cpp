// Levels of the mix, rendered offline with the kit's songs and samples: a song on the synth and a melody on
// the sampled instruments sit within 3 dB of each other, and the densest chord the game plays never clips.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "EngineTestSupport.h"

namespace {

using namespace enginetest;

// Loudness of x in dB below full scale, over the stretches that sound (silence between notes left out).
double rmsDb(const std::vector<float>& x) {
    double sum = 0;
    long counted = 0;
    const size_t window = kRate / 20;
    for (size_t from = 0; from + window <= x.size(); from += window) {
        double part = 0;
        for (size_t i = from; i < from + window; ++i) part += double(x[i]) * x[i];
        if (part / window < 1e-8) continue;  // under -80 dB: a pause
        sum += part;
        counted += long(window);
    }
    return counted ? 10 * std::log10(sum / double(counted)) : -200;
}

std::vector<char> readAsset(const std::string& name) {
    std::ifstream in(std::string(MELVARIN_ASSET_DIR) + "/" + name, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

class SoundLevelTest : public ::testing::Test {
protected:
    const std::string samples = std::string(MELVARIN_ASSET_DIR) + "/flute.wav";

    void SetUp() override {
        if (!soundtest::haveBank()) GTEST_SKIP() << kBankPath << " is missing";
        if (readAsset("flute.wav").empty()) GTEST_SKIP() << "the asset kit is not built";
    }

    // The first `ms` of a kit song played whole on the synth, alone.
    std::vector<float> song(const std::string& name, int ms) {
        OfflineEngine offline;
        std::vector<char> file = readAsset(name);
        EXPECT_EQ(offline.engine.playSoundMidiStream(file.data(), int(file.size())), 1) << name;
        return offline.play(ms);
    }

    // A melody of 400 ms notes over an octave and a half on a sampled instrument, one note at a time.
    std::vector<float> melody(int instrument) {
        OfflineEngine offline;
        std::vector<float> out;
        for (int note = 62; note <= 81; note += 2) {
            EXPECT_EQ(offline.engine.playNoteFlute(instrument, note, samples.c_str(), 400), 1);
            std::vector<float> part = offline.play(400);
            offline.engine.stopAllNoteFlute(0, 0);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
};

// The middle of a list of levels.
double median(std::vector<double> levels) {
    std::sort(levels.begin(), levels.end());
    return levels[levels.size() / 2];
}

TEST_F(SoundLevelTest, SongsAndSampledMelodiesSitWithinThreeDecibels) {
    std::vector<double> songs, melodies;
    for (const char* name : {"demo-piano.mid", "ode_to_joy.mid", "canon_in_d.mid", "demo-drumsong.mid"}) {
        songs.push_back(rmsDb(song(name, 15000)));
        // Loud enough to hear, far enough under full scale for the voices added on top.
        EXPECT_GT(songs.back(), -30) << name;
        EXPECT_LT(songs.back(), -16) << name;
    }
    // Flute, violin, saxophone, trumpet, accordion.
    for (int instrument : {131, 133, 137, 138, 140}) {
        melodies.push_back(rmsDb(melody(instrument)));
        EXPECT_GT(melodies.back(), -30) << instrument;
        EXPECT_LT(melodies.back(), -16) << instrument;
    }
    EXPECT_NEAR(median(songs), median(melodies), 3.0);
}

TEST_F(SoundLevelTest, TheDensestChordNeverClips) {
    // A fortissimo chord over five octaves on the synth with all sixteen sampled voices sounding.
    OfflineEngine offline;
    for (int note = 36; note <= 96; note += 3) offline.engine.playMidiNote(note, 127, 2000, 0, 0);
    for (int note = 60; note < 76; ++note) offline.engine.playNoteFlute(137, note, samples.c_str(), 2000);
    std::vector<float> out = offline.play(2000);
    EXPECT_GT(rmsDb(out), -12) << "loud";
    EXPECT_LT(peakBetween(out, 0, 2000), 1.0f);
}

}  // namespace
