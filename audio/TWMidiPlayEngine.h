// The song player's sound engine: synth clips in a pool of 20, one staged chord, and 16 sampled voices.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "InstrumentBase.h"
#include "InstrumentNote.h"
#include "MidiExtension.h"
#include "sound/fmod.h"

class TWMidiPlayEngine {
public:
    static constexpr int kPoolSize = 20;    // clip sounds kept; the 21st replaces the oldest
    static constexpr int kVoiceCount = 16;  // sampled voices
    static constexpr int kChannels = 32;    // virtual channels of the sound system

    TWMidiPlayEngine() = default;
    ~TWMidiPlayEngine() { releaseEngine(); }
    TWMidiPlayEngine(const TWMidiPlayEngine&) = delete;
    TWMidiPlayEngine& operator=(const TWMidiPlayEngine&) = delete;

    // Keeps the bank path and starts the sound system; without one every sounding call does nothing.
    void initEngine(const char* bankPath);

    // Plays one note as a clip at once (channel 9: a drum note); 0 when nothing sounds.
    int playMidiNote(int note, int velocity, int durationMs, int program, int channel);

    // Starts a new chord clip.
    void addNoteBegin() { clipMaker.addNoteBegin(); }

    // Adds a note to the chord clip (the 16th and later are dropped). Volume and melody are taken as the
    // player gives them; no clip message carries them.
    void addNote(int note, int velocity, int program, long durationMs, int channel, int volume, bool melody);

    // Writes the chord clip and stages it as a sound, not yet playing, replacing a staged one.
    void prepareSoundAllNotes();

    // Plays the staged chord and drops the stage.
    void playReadySound();

    // True while a chord is staged.
    bool isReadySoundAvailable() const { return readySlot >= 0; }

    // Drops the stage; the sound stays in its slot until the slot is reused.
    void releaseReadySound() { readySlot = -1; }

    // Plays a clip from memory (copied) at once in the next pool slot; 0 when nothing sounds.
    int playSoundMidiStream(const char* data, int length);

    // Sounds a note of a sampled instrument for durationMs on a free voice, switching instrument first
    // when id is a new one; 0 when all voices sound or there is no sound system.
    int playNoteFlute(int id, int note, const char* samplesPath, long durationMs);

    // Releases every voice sounding note (500 ms fade, scheduled by until and minimum).
    void stopNoteFlute(int note, int untilMs, int minimumMs);

    // Releases every voice the same way.
    void stopAllNoteFlute(int untilMs, int minimumMs);

    // Per player tick, also while paused: the sound system's update, then every voice's.
    void noteUpdateFlute(float dt);

    // Index of a voice free to play, made when needed; -1 when all sound.
    int findAvaiableFluteNote();

    // Every voice's base volume.
    void setBaseVolume(float volume);

    // Every voice's base volume moved by step x 0.01.
    void changeVolumeBySpeed(float step);

    // Frees every clip sound and voice and the sound system.
    void releaseEngine();

    // The sound system, null when it did not start.
    FMOD::System* getSystem() const { return system; }

    // Voice i, null until it was first needed.
    InstrumentNote* getVoice(int i) const { return voices[size_t(i)].get(); }

private:
    // Moves to the next pool slot (never the staged one) and frees its sound.
    int findAvaibleSoundPool();

    // A clip sound from memory, set to play once; null when it cannot be made.
    FMOD::Sound* createClipSound(const char* data, int length, FMOD_MODE extraMode = 0);

    // Starts loading the sound bank in the background, so the first note finds it ready.
    void startBankLoad();

    // The release call shared by the two stop calls.
    void releaseVoices(int note, bool everyNote, int untilMs, int minimumMs);

    FMOD::System* system = nullptr;                      // the sound system, null when it did not start
    std::array<FMOD::Sound*, kPoolSize> pool{};          // clip sounds, used in turn
    int poolIndex = kPoolSize - 1;                       // the slot used last
    MidiExtension clipMaker;                             // writes the clips
    std::string bankPath;                                // the sound bank clips render with
    int readySlot = -1;                                  // slot of the staged chord, -1 for none
    std::unique_ptr<InstrumentBase> instrument;          // the current sampled instrument
    std::unique_ptr<InstrumentBase> previousInstrument;  // the one before the last switch
    std::array<std::unique_ptr<InstrumentNote>, kVoiceCount> voices;  // made on demand
    int instrumentId = -1;                                            // id of instrument
};
