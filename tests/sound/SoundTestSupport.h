// Helpers for the sound tests: an offline system, PCM sources that log their callbacks, a pitch estimate.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <numbers>
#include <thread>
#include <vector>

#include "SoundRecipes.h"

namespace soundtest {

// A callback's call as a source logs it.
struct SourceCall {
    bool read;               // a read, else a set-position
    unsigned value;          // bytes asked, or the position given
    std::thread::id thread;  // the thread it ran on
};

// User data of a test stream: a sine (or a constant when frequency is 0) at its own rate.
struct PcmSource {
    double frequency = 441.0;                // Hz, 0 for a constant
    double amplitude = 0.5;                  // peak, full scale 1
    int rate = 22050;                        // frames per second the stream is declared at
    int dataRate = 0;                        // frames per second the sine is computed for (0: rate)
    int channels = 1;                        // 1 or 2; the right channel of a stereo source is negated
    bool failReads = false;                  // reads answer an error
    std::chrono::microseconds readDelay{0};  // how long each read takes
    std::atomic<uint64_t> position{0};       // next frame to deliver
    std::mutex logLock;                      // the log is written on the mixing thread
    std::vector<SourceCall> log;             // every callback call

    std::vector<SourceCall> calls() {
        std::lock_guard lock(logLock);
        return log;
    }
};

inline PcmSource* sourceOf(FMOD_SOUND* sound) {
    void* data = nullptr;
    reinterpret_cast<FMOD::Sound*>(sound)->getUserData(&data);
    return static_cast<PcmSource*>(data);
}

inline FMOD_RESULT F_CALLBACK readSource(FMOD_SOUND* sound, void* data, unsigned int bytes) {
    PcmSource* s = sourceOf(sound);
    {
        std::lock_guard lock(s->logLock);
        s->log.push_back({true, bytes, std::this_thread::get_id()});
    }
    std::this_thread::sleep_for(s->readDelay);
    if (s->failReads) return FMOD_ERR_FORMAT;
    auto* pcm = static_cast<int16_t*>(data);
    for (unsigned i = 0; i < bytes / 2 / unsigned(s->channels); ++i) {
        double t = double(s->position++) / (s->dataRate ? s->dataRate : s->rate);
        double v = s->frequency > 0 ? s->amplitude * std::sin(2 * std::numbers::pi * s->frequency * t)
                                    : s->amplitude;
        for (int c = 0; c < s->channels; ++c)
            pcm[i * s->channels + c] = int16_t(std::lround((c ? -v : v) * 32767));
    }
    return FMOD_OK;
}

inline FMOD_RESULT F_CALLBACK seekSource(FMOD_SOUND* sound, int, unsigned int position, FMOD_TIMEUNIT) {
    PcmSource* s = sourceOf(sound);
    std::lock_guard lock(s->logLock);
    s->log.push_back({false, position, std::this_thread::get_id()});
    s->position = position;
    return FMOD_OK;
}

// The creation record of a stream of source lasting seconds.
inline FMOD_CREATESOUNDEXINFO sourceInfo(PcmSource& source, double seconds) {
    return streamInfo(source.rate, seconds, readSource, seekSource, &source, source.channels);
}

// An initialised offline system, released at the end.
class OfflineSystem {
public:
    OfflineSystem(int channels = 32) {
        FMOD_System_Create(&system);
        EXPECT_EQ(system->init(channels, FMOD_INIT_OFFLINE, nullptr), FMOD_OK);
    }
    ~OfflineSystem() { system->release(); }

    // Mixes frames and returns them interleaved.
    std::vector<float> mix(int frames) {
        std::vector<float> out(size_t(frames) * 2);
        EXPECT_EQ(system->mix(out.data(), unsigned(frames)), FMOD_OK);
        return out;
    }

    // A MIDI clip from bytes with the test bank.
    FMOD::Sound* clip(const std::vector<uint8_t>& bytes) {
        FMOD_CREATESOUNDEXINFO info = clipInfo(bytes);
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(bytes.data()),
                                      FMOD_OPENMEMORY | FMOD_SOFTWARE, &info, &sound),
                  FMOD_OK);
        return sound;
    }

    // A stream of source lasting seconds.
    FMOD::Sound* stream(PcmSource& source, double seconds) {
        FMOD_CREATESOUNDEXINFO info = sourceInfo(source, seconds);
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(system->createStream(nullptr, FMOD_OPENUSER | FMOD_SOFTWARE | FMOD_2D, &info, &sound),
                  FMOD_OK);
        return sound;
    }

    // Plays sound on a free channel.
    FMOD::Channel* play(FMOD::Sound* sound, bool paused = false) {
        FMOD::Channel* channel = nullptr;
        EXPECT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, paused, &channel), FMOD_OK);
        return channel;
    }

    FMOD::System* system = nullptr;
};

// Samples of one side (0 left, 1 right) of interleaved stereo, frames [from, to).
inline std::vector<float> side(const std::vector<float>& stereo, int which, size_t from = 0,
                               size_t to = SIZE_MAX) {
    std::vector<float> out;
    for (size_t i = from; i < std::min(to, stereo.size() / 2); ++i) out.push_back(stereo[2 * i + which]);
    return out;
}

inline float peak(const std::vector<float>& samples) {
    float p = 0;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

// Fundamental frequency by autocorrelation: the first lag near the best peak, refined by a parabola.
inline double pitchOf(const std::vector<float>& x, int rate = kRate, double lowest = 50,
                      double highest = 2000) {
    int minLag = int(rate / highest), maxLag = int(rate / lowest);
    size_t n = x.size() - size_t(maxLag) - 1;
    std::vector<double> r(size_t(maxLag) + 2, 0.0);
    double best = 0;
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        for (size_t i = 0; i < n; ++i) r[size_t(lag)] += double(x[i]) * x[i + size_t(lag)];
        if (lag <= maxLag) best = std::max(best, r[size_t(lag)]);
    }
    for (int lag = minLag + 1; lag < maxLag; ++lag) {
        double a = r[size_t(lag - 1)], b = r[size_t(lag)], c = r[size_t(lag + 1)];
        if (b >= 0.9 * best && b >= a && b >= c) {
            double shift = 0.5 * (a - c) / (a - 2 * b + c);
            return rate / (lag + shift);
        }
    }
    return 0;
}

}  // namespace soundtest
