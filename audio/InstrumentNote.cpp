// One sampled voice: a sample pitched to a note through a user stream, looped while held, faded on release.
#include "InstrumentNote.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Plays one sample as an FMOD user stream whose read callback copies PCM from the shared sample.
// init() sets sample and loop, playWave() opens the stream at a rate that gives the pitch, and
// update() must then be called regularly: it starts the release when the time is up and lowers the
// volume until the voice stops. The callbacks share the sample, the loop bounds and the atomic
// position with the other methods, so these change only after stopWaveImmediately() has released
// the stream.
constexpr long kShortestNoteMs = 500;      // notes sound at least this long
constexpr long kStreamTailSeconds = 4;     // a looped stream outlasts its note by this much
constexpr double kUnloopedShare = 0.8;     // share of an unlooped sample the stream plays
constexpr double kUnloopedRelease = 0.35;  // share of it after which the release begins
constexpr float kSoundingLevel = 0.75f;
constexpr float kReleaseLevel = 0.25f;

// Finds the voice through the userdata that playWave() stored. The stream holds a bare pointer, so
// the voice must stay in place while its sound exists.
InstrumentNote* voiceOf(FMOD_SOUND* sound) {
    void* user = nullptr;
    reinterpret_cast<FMOD::Sound*>(sound)->getUserData(&user);
    return static_cast<InstrumentNote*>(user);
}

}  // namespace

int InstrumentNote::init(std::shared_ptr<const WaveSample> pcm, const NoteSetting& row) {
    if (!pcm) return 0;
    // A stream still reading the old buffer must end before the buffer changes.
    stopWaveImmediately();
    sample = std::move(pcm);
    baseVolume = 1.0f;
    baseNote = row.baseNote;
    loopStart = uint32_t(std::max(row.loopStart, 0));
    // deliver() relies on loopStart < loopEnd <= frameCount to stay inside the PCM. A row asking
    // for 1000 to 50000 in a sample of 40000 frames loops from 1000 to 40000. A loopEnd of 0
    // stands for no loop.
    loopEnd = uint32_t(std::clamp<int64_t>(row.loopEnd, 0, sample->frameCount));
    if (loopStart >= loopEnd) loopEnd = 0;  // no room for a loop: the sample plays once
    return 1;
}

void InstrumentNote::setNote(int newNote, long durationMs) {
    note = newNote;
    stopAtMs = durationMs;
    baseVolume = 1.0f;
}

int InstrumentNote::getSampleRate() const {
    int n = note - baseNote;
    // The rate alone makes the pitch. At 44100 Hz, 12 semitones up gives about 88200 and 12 down
    // about 22030; a distance beyond 31 leaves the rate unchanged.
    float rate = float(sample ? sample->sampleRate : 0);
    // The two factors are the recorded ones: 0.9438 is not quite the inverse of 1.05946.
    if (n >= 1 && n <= 31) rate *= std::pow(1.05946f, float(n));
    if (n <= -1 && n >= -31) rate *= std::pow(0.9438f, float(-n));
    return int(rate);
}

int InstrumentNote::playWave(FMOD::System* system, int newNote, long durationMs) {
    playedMs = 0;
    durationMs = std::max(durationMs, kShortestNoteMs);
    baseVolume = 1.0f;
    releasing = false;
    stopWaveImmediately();
    if (!system || !sample) return 0;
    // Must precede getSampleRate(), which reads the note, and streamBytes(), which replaces
    // stopAtMs for an unlooped sample.
    setNote(newNote, durationMs);
    // Reset only after the old stream is gone, as its callback also writes the position. FMOD may
    // read blocks while it creates the new stream, so the start has to be set by then.
    position = 0;
    int rate = getSampleRate();
    if (rate <= 0) return 0;
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof info;
    info.length = streamBytes(durationMs, rate);
    info.numchannels = sample->channels;
    info.defaultfrequency = rate;
    info.format = FMOD_SOUND_FORMAT_PCM16;
    info.decodebuffersize = unsigned(2 * rate);
    info.pcmreadcallback = pcmreadcallback;
    info.pcmsetposcallback = pcmsetposcallback;
    info.userdata = this;
    if (system->createStream(nullptr, FMOD_OPENUSER | FMOD_SOFTWARE | FMOD_2D, &info, &sound) != FMOD_OK) {
        sound = nullptr;
        return 0;
    }
    // Started paused so that no block is heard before the voice's level is set.
    if (system->playSound(FMOD_CHANNEL_FREE, sound, true, &channel) != FMOD_OK) {
        stopWaveImmediately();
        return 0;
    }
    level = kSoundingLevel;
    channel->setVolume(level * baseVolume);
    channel->setPaused(false);
    return 1;
}

uint32_t InstrumentNote::streamBytes(long durationMs, int rate) {
    uint64_t bytes;
    if (loopEnd) {
        // The duration is cut to whole seconds before the tail is added: 1200 ms at 44100 Hz with
        // 2-byte frames gives 5 seconds, or 441000 bytes.
        bytes =
            uint64_t(durationMs / 1000 + kStreamTailSeconds) * uint64_t(sample->blockAlign) * uint64_t(rate);
    } else {
        bytes = uint64_t(double(sample->blockAlign) * sample->frameCount * kUnloopedShare);
        // An unlooped sample ignores the requested duration. 44100 frames played at 44100 Hz begin
        // their release at about 350 ms; at twice the rate, at about 175 ms.
        stopAtMs = int64_t(double(sample->frameCount) * 1000.0 * kUnloopedRelease / rate);
    }
    return uint32_t(std::min<uint64_t>(bytes, std::numeric_limits<uint32_t>::max()));
}

int InstrumentNote::stopWave(int fade, int untilMs, int minimumMs) {
    if (fade <= 0) {
        stopWaveImmediately();
        return 1;
    }
    if (minimumMs > 0) {
        unsigned int now = 0;
        if (!channel || channel->getPosition(&now, FMOD_TIMEUNIT_MS) != FMOD_OK) now = unsigned(playedMs);
        // Schedules the release instead of starting it. With 800 ms played, an untilMs of 1000 and
        // a minimum of 300, the 200 ms left are raised to 300 and the release comes at 1100.
        // update() then fades over kReleaseFadeMs, not over the fade given here.
        stopAtMs = playedMs + std::max<int64_t>(int64_t(untilMs) - now, minimumMs);
        return 0;
    }
    // A second call during the release must not lift the level back to its start.
    if (!channel || releasing) return 0;
    beginRelease(fade);
    return 1;
}

void InstrumentNote::beginRelease(int fade) {
    // update() divides by this, so it must be above zero; stopWave() has turned other values away.
    fadeMs = fade;
    releasing = true;
    level = kReleaseLevel;
    channel->setVolume(level * baseVolume);
}

void InstrumentNote::stopWaveImmediately() {
    if (channel) channel->stop();
    // Releasing the sound waits for a callback in progress, so the PCM may change after this.
    if (sound) sound->release();
    // Clearing both pointers makes repeated calls harmless, which init() and playWave() rely on.
    channel = nullptr;
    sound = nullptr;
    releasing = false;
}

void InstrumentNote::update(float dt) {
    if (!channel) return;
    unsigned int ms = 0;
    if (channel->getPosition(&ms, FMOD_TIMEUNIT_MS) != FMOD_OK) {
        stopWaveImmediately();  // the play ended by itself or its channel was taken
        return;
    }
    playedMs = ms;
    if (releasing) {
        channel->setVolume(level * baseVolume);
        // Takes dt in seconds and falls in a straight line: with a fade of 500 ms, a step of 0.1 s
        // lowers the level by 0.05 from its starting 0.25.
        level -= dt * 1000.0f * kReleaseLevel / float(fadeMs);
        if (level < 0.0f) stopWaveImmediately();
    } else if (stopAtMs < playedMs) {
        beginRelease(kReleaseFadeMs);
    }
}

void InstrumentNote::setBaseVolume(float volume) {
    // Zero, negative and NaN all give silence. init(), setNote() and playWave() put the volume
    // back to 1, so set it after them.
    baseVolume = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    if (channel) channel->setVolume(level * baseVolume);
}

bool InstrumentNote::isFinishPlaying() {
    unsigned int ms;
    // Also frees a stream that ended by itself, so a voice can be found idle without waiting for
    // update(). getState() makes no such check.
    if (channel && channel->getPosition(&ms, FMOD_TIMEUNIT_MS) != FMOD_OK) stopWaveImmediately();
    return !channel;
}

InstrumentNote::State InstrumentNote::getState() const {
    if (!channel) return Idle;
    return releasing ? Releasing : Sounding;
}

void InstrumentNote::deliver(int16_t* out, uint32_t frames) {
    const WaveSample& pcm = *sample;
    uint32_t end = loopEnd ? loopEnd : pcm.frameCount;
    uint32_t at = position.load(std::memory_order_relaxed);
    while (frames > 0) {
        // With a loop from 100 to 300, a position of 250 and 400 frames wanted, it copies 50
        // frames, then 200 from the loop start, then 150, and ends at 250. Without a loop, the
        // frames past the end become silence.
        if (at >= end) {
            if (!loopEnd) break;
            at = loopStart;
        }
        uint32_t n = std::min(frames, end - at);
        const int16_t* from = pcm.pcm.data() + size_t(at) * pcm.channels;
        out = std::copy(from, from + size_t(n) * pcm.channels, out);
        at += n;
        frames -= n;
    }
    std::fill(out, out + size_t(frames) * pcm.channels, int16_t(0));
    position.store(at, std::memory_order_relaxed);
}

FMOD_RESULT F_CALLBACK InstrumentNote::pcmreadcallback(FMOD_SOUND* sound, void* data, unsigned int bytes) {
    InstrumentNote* voice = voiceOf(sound);
    if (!voice || !voice->sample || !data) return FMOD_ERR_INVALID_PARAM;
    uint32_t frames = bytes / uint32_t(voice->sample->blockAlign);
    voice->deliver(static_cast<int16_t*>(data), frames);
    uint32_t filled = frames * uint32_t(voice->sample->blockAlign);
    // Clears the bytes of an incomplete last frame, which deliver() does not write.
    std::memset(static_cast<char*>(data) + filled, 0, bytes - filled);
    return FMOD_OK;
}

FMOD_RESULT F_CALLBACK InstrumentNote::pcmsetposcallback(FMOD_SOUND* sound, int, unsigned int at,
                                                         FMOD_TIMEUNIT) {
    InstrumentNote* voice = voiceOf(sound);
    if (!voice || !voice->sample) return FMOD_ERR_INVALID_PARAM;
    // A position at or past the loop end is valid here, because deliver() moves it to the loop
    // start on the next read.
    voice->position.store(std::min<uint32_t>(at, voice->sample->frameCount), std::memory_order_relaxed);
    return FMOD_OK;
}
