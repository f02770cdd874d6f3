// The song player's sound engine: synth clips in a pool of 20, one staged chord, and 16 sampled voices.
#include "TWMidiPlayEngine.h"

#include <vector>

// Turns notes into sound along two paths that share one FMOD system. On the first, clipMaker
// writes a note or chord as a MIDI clip in memory, createClipSound makes a sound of it, and the
// sound sits in a slot of the rotating pool; a chord waits there, staged, until playReadySound. On
// the second, playNoteFlute loads a sampled instrument and sounds it on a free voice, which the
// stop calls fade and noteUpdateFlute advances. A null system marks an engine that did not start,
// and the sounding calls test for it.
void TWMidiPlayEngine::initEngine(const char* path) {
    releaseEngine();
    bankPath = path ? path : "";
    if (FMOD_System_Create(&system) != FMOD_OK) {
        system = nullptr;
        return;
    }
    if (system->init(kChannels, FMOD_INIT_NORMAL, nullptr) != FMOD_OK) {
        // The system exists here although it would not start, so it must be released before the
        // pointer is cleared.
        system->release();
        system = nullptr;
        return;
    }
    if (!bankPath.empty()) startBankLoad();
}

void TWMidiPlayEngine::startBankLoad() {
    // A sound made without blocking starts its bank's load in the background and is not needed itself.
    std::vector<uint8_t> clip = clipMaker.parseMidi(60, 0, 0, 1, 0);
    FMOD::Sound* sound =
        createClipSound(reinterpret_cast<const char*>(clip.data()), int(clip.size()), FMOD_NONBLOCKING);
    if (sound) sound->release();
}

int TWMidiPlayEngine::playMidiNote(int note, int velocity, int durationMs, int program, int channel) {
    if (!system) return 0;
    std::vector<uint8_t> clip = clipMaker.parseMidi(note, velocity, program, durationMs, channel);
    return playSoundMidiStream(reinterpret_cast<const char*>(clip.data()), int(clip.size()));
}

void TWMidiPlayEngine::addNote(int note, int velocity, int program, long durationMs, int channel, int, bool) {
    clipMaker.addNote(note, velocity, program, durationMs, channel);
}

void TWMidiPlayEngine::prepareSoundAllNotes() {
    std::vector<uint8_t> clip = clipMaker.addNoteEnd();
    // Returning here leaves a chord staged earlier as it was.
    if (clip.empty() || !system) return;
    // Cleared before the search, so the old chord's slot counts as free again, and a sound that
    // cannot be made leaves nothing staged.
    readySlot = -1;
    int slot = findAvaibleSoundPool();
    pool[size_t(slot)] = createClipSound(reinterpret_cast<const char*>(clip.data()), int(clip.size()));
    if (pool[size_t(slot)]) readySlot = slot;
}

void TWMidiPlayEngine::playReadySound() {
    if (readySlot < 0 || !system) return;
    system->playSound(FMOD_CHANNEL_FREE, pool[size_t(readySlot)], false, nullptr);
    // The chord can be played only once, but its sound stays in the pool while it is heard, until
    // the rotation reaches its slot.
    readySlot = -1;
}

int TWMidiPlayEngine::playSoundMidiStream(const char* data, int length) {
    if (!data || !system || length <= 0) return 0;
    int slot = findAvaibleSoundPool();
    pool[size_t(slot)] = createClipSound(data, length);
    if (!pool[size_t(slot)]) return 0;
    return system->playSound(FMOD_CHANNEL_FREE, pool[size_t(slot)], false, nullptr) == FMOD_OK ? 1 : 0;
}

int TWMidiPlayEngine::findAvaibleSoundPool() {
    // poolIndex starts at 19, so the first clip gets (19 + 1) % 20 = slot 0.
    poolIndex = (poolIndex + 1) % kPoolSize;
    // Reusing the staged chord's slot would play another sound in its place later.
    if (poolIndex == readySlot) poolIndex = (poolIndex + 1) % kPoolSize;
    // The slot is the only owner of its sound, so the old one is released before the pointer is
    // lost. Nulling it keeps releaseEngine from releasing it twice.
    FMOD::Sound*& sound = pool[size_t(poolIndex)];
    if (sound) sound->release();
    sound = nullptr;
    return poolIndex;
}

FMOD::Sound* TWMidiPlayEngine::createClipSound(const char* data, int length, FMOD_MODE extraMode) {
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof info;
    info.length = unsigned(length);
    // FMOD gets a bare pointer here, so the path is kept in a member that outlives the call, which
    // matters for a load that goes on in the background.
    info.dlsname = bankPath.c_str();
    info.suggestedsoundtype = FMOD_SOUND_TYPE_MIDI;
    FMOD::Sound* sound = nullptr;
    if (system->createSound(data, FMOD_OPENMEMORY | FMOD_SOFTWARE | extraMode, &info, &sound) != FMOD_OK)
        return nullptr;
    sound->setMode(FMOD_LOOP_OFF);
    return sound;
}

int TWMidiPlayEngine::playNoteFlute(int id, int note, const char* samplesPath, long durationMs) {
    if (!system) return 0;
    // Runs once per switch, since later notes with the same id skip it. Going from instrument 3 to
    // 5 to 7 leaves 7 current and 5 as the previous one, and frees 3.
    if (id != instrumentId || !instrument) {
        instrumentId = id;
        // Voices hold their own share of the samples, so an instrument may go while they still sound.
        previousInstrument = std::move(instrument);
        instrument = std::make_unique<InstrumentBase>();
        instrument->loadInstrument(id, samplesPath);
    }
    int index = findAvaiableFluteNote();
    if (index < 0) return 0;
    InstrumentNote* voice = voices[size_t(index)].get();
    if (instrument->prepareNoteWithInstrument(voice, note)) {
        voice->setNote(note, durationMs);
        voice->playWave(system, note, durationMs);
    }
    // 1 means that a voice was free; it is also returned when the instrument could not prepare the
    // note and nothing was started.
    return 1;
}

void TWMidiPlayEngine::releaseVoices(int note, bool everyNote, int untilMs, int minimumMs) {
    for (auto& voice : voices) {
        // note is ignored when everyNote is set. Otherwise each voice still sounding that note is
        // released, not just the first one found.
        if (voice && !voice->isFinishPlaying() && (everyNote || voice->getNote() == note)) {
            voice->stopWave(InstrumentNote::kReleaseFadeMs, untilMs, minimumMs);
        }
    }
    previousInstrument.reset();
}

void TWMidiPlayEngine::stopNoteFlute(int note, int untilMs, int minimumMs) {
    releaseVoices(note, false, untilMs, minimumMs);
}

void TWMidiPlayEngine::stopAllNoteFlute(int untilMs, int minimumMs) {
    releaseVoices(0, true, untilMs, minimumMs);
}

void TWMidiPlayEngine::noteUpdateFlute(float dt) {
    if (system) system->update();
    for (auto& voice : voices) {
        if (voice) voice->update(dt);
    }
}

// Finished voices are looked for before a new one is made, so the number of voices grows only when
// all existing ones are sounding.
int TWMidiPlayEngine::findAvaiableFluteNote() {
    for (int i = 0; i < kVoiceCount; ++i) {
        if (voices[size_t(i)] && voices[size_t(i)]->isFinishPlaying()) return i;
    }
    for (int i = 0; i < kVoiceCount; ++i) {
        if (!voices[size_t(i)]) {
            voices[size_t(i)] = std::make_unique<InstrumentNote>();
            return i;
        }
    }
    return -1;
}

void TWMidiPlayEngine::setBaseVolume(float volume) {
    for (auto& voice : voices) {
        if (voice) voice->setBaseVolume(volume);
    }
}

void TWMidiPlayEngine::changeVolumeBySpeed(float step) {
    for (auto& voice : voices) {
        // A step of 5 adds 0.05 and a step of -5 takes 0.05 away; no limit is applied here.
        if (voice) voice->setBaseVolume(voice->getBaseVolume() + step * 0.01f);
    }
}

// Run by initEngine as well as the destructor, so it must work on an engine that never started;
// the null tests and resets also make a second call do nothing. The system goes last because the
// clip sounds belong to it.
void TWMidiPlayEngine::releaseEngine() {
    readySlot = -1;
    for (FMOD::Sound*& sound : pool) {
        if (sound) sound->release();
        sound = nullptr;
    }
    for (auto& voice : voices) voice.reset();
    if (system) system->release();
    system = nullptr;
}
