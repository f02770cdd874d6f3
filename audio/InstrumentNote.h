// One sampled voice: a sample pitched to a note through a user stream, looped while held, faded on release.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "SampleTable.h"
#include "WaveSample.h"
#include "sound/fmod.h"

class InstrumentNote {
public:
    // What the voice is doing.
    enum State { Idle, Sounding, Releasing };

    // Length of the fade a voice starts by itself when its time is up.
    static constexpr int kReleaseFadeMs = 500;

    InstrumentNote() = default;
    ~InstrumentNote() { stopWaveImmediately(); }
    InstrumentNote(const InstrumentNote&) = delete;
    InstrumentNote& operator=(const InstrumentNote&) = delete;

    // Takes the sample and the row that covers the note, with its loop kept inside the sample; a sound
    // still playing stops first. 0 for a null sample.
    int init(std::shared_ptr<const WaveSample> sample, const NoteSetting& row);

    // The note and the time it sounds before it fades by itself.
    void setNote(int note, long durationMs);

    // Frames per second that pitch the sample to the note.
    int getSampleRate() const;

    // Starts the note (at least 500 ms); 0 when the voice stays silent.
    int playWave(FMOD::System* system, int note, long durationMs);

    // Releases the note: fade 0 stops it at once (1); a positive minimum only schedules the release, to
    // begin once the play reaches until and at least minimum ms from now (0); otherwise the fade begins
    // now (1, or 0 when the voice is silent or already fading).
    int stopWave(int fadeMs, int untilMs, int minimumMs);

    // Stops and frees the sound at once.
    void stopWaveImmediately();

    // Per tick: follows the play's position, fades a releasing voice and begins the release when due.
    void update(float dt);

    // The volume factor (clamped to 0-1) the voice's level is multiplied by.
    void setBaseVolume(float volume);

    // The volume factor.
    float getBaseVolume() const { return baseVolume; }

    // True once the voice has no live channel; a channel that ended or was taken away counts as none.
    bool isFinishPlaying();

    // Idle, sounding or releasing.
    State getState() const;

    // The note sounding (or last sounded).
    int getNote() const { return note; }

    // The volume level before the base volume: 0.75 sounding, 0.25 down to 0 releasing.
    float getLevel() const { return level; }

    // Stream callback on the mixing thread: copies PCM from the read position, looping or ending in silence.
    static FMOD_RESULT F_CALLBACK pcmreadcallback(FMOD_SOUND* sound, void* data, unsigned int bytes);

    // Stream callback on the mixing thread: moves the read position.
    static FMOD_RESULT F_CALLBACK pcmsetposcallback(FMOD_SOUND* sound, int subsound, unsigned int position,
                                                    FMOD_TIMEUNIT unit);

private:
    // Fills frames of out from the read position.
    void deliver(int16_t* out, uint32_t frames);

    // Stream bytes for a note of durationMs at rate; sets when an unlooped sample begins its release.
    uint32_t streamBytes(long durationMs, int rate);

    // Begins the fade at once.
    void beginRelease(int fadeMs);

    int note = 0;                              // the note sounding
    int baseNote = 0;                          // the note recorded in the sample
    uint32_t loopStart = 0;                    // first frame of the loop
    uint32_t loopEnd = 0;                      // frame the loop jumps back from; 0 for no loop
    std::atomic<uint32_t> position{0};         // next frame to deliver (mixing thread while playing)
    std::shared_ptr<const WaveSample> sample;  // the PCM, held while any play of it may read it
    int64_t playedMs = 0;                      // the channel's position at the last tick
    int64_t stopAtMs = 0;                      // position at which the release begins
    FMOD::Channel* channel = nullptr;          // the play, null when idle
    FMOD::Sound* sound = nullptr;              // the stream, null when idle
    float level = 0.0f;                        // 0.75 sounding, 0.25 falling to 0 releasing
    int fadeMs = 0;                            // length of the release fade
    bool releasing = false;                    // the fade is running
    float baseVolume = 1.0f;                   // factor on level
};
