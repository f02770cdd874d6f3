// The sound system: makes sounds, plays them on its virtual channels and owns the mixer and the banks.
#include "System.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Bank.h"
#include "ChannelTable.h"
#include "MidiClip.h"
#include "Mixer.h"
#include "SdlOutput.h"
#include "Sound.h"

namespace {

// Public calls are turned into posted commands and control changes for the mixer, tagged with a
// slot and generation. init has to succeed first, because nearly everything else goes through the
// mixer. A released sound moves to a waiting list with the command count at its release, and is
// deleted once the mixer reports that count as applied. Banks are cached by path; a load may begin
// in the background when a clip is made and be joined at the first play.
constexpr FMOD_MODE kClipModes = FMOD_LOOP_OFF | FMOD_2D | FMOD_SOFTWARE | FMOD_OPENMEMORY | FMOD_NONBLOCKING;
constexpr FMOD_MODE kStreamModes = FMOD_LOOP_OFF | FMOD_2D | FMOD_SOFTWARE | FMOD_OPENUSER;
constexpr int kMaxStreamRate = 1000000;  // frames per second; above it one output frame costs too many reads

bool offlineByEnvironment() {
    const char* audio = std::getenv("MELVARIN_AUDIO");
    return audio && std::strcmp(audio, "offline") == 0;
}

// The creation arguments every sound needs; FMOD_OK when they are there.
FMOD_RESULT checkCreation(FMOD_MODE mode, FMOD_MODE allowed, FMOD_MODE required,
                          const FMOD_CREATESOUNDEXINFO* exinfo, FMOD::Sound** sound) {
    // Past this check a failed creation leaves the caller's pointer null rather than stale.
    if (!sound) return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    // One bit outside allowed is enough to refuse the mode, so FMOD_OPENUSER is turned away by
    // createSound even when combined with FMOD_OPENMEMORY.
    if (mode & ~allowed || !(mode & required)) return FMOD_ERR_UNSUPPORTED;
    if (!exinfo || exinfo->cbsize <= 0) return FMOD_ERR_INVALID_PARAM;
    return FMOD_OK;
}

}  // namespace

FMOD_RESULT FMOD_System_Create(FMOD::System** system) {
    if (!system) return FMOD_ERR_INVALID_PARAM;
    *system = new FMOD::System();
    return FMOD_OK;
}

namespace FMOD {

System::System() = default;

// With the output gone, sounds still waiting for the mixer's applied count can be deleted without
// it.
System::~System() {
    output_.reset();  // no callback runs from here on
    for (Sound* sound : sounds_) delete sound;
    for (auto& [count, sound] : released_) delete sound;
}

FMOD_RESULT System::init(int maxchannels, FMOD_INITFLAGS flags, void*) {
    // A non-null mixer_ is what marks the system as initialized.
    if (mixer_) return FMOD_ERR_INITIALIZED;
    if (maxchannels < 1 || maxchannels > kMaxChannels) return FMOD_ERR_INVALID_PARAM;
    offline_ = (flags & FMOD_INIT_OFFLINE) || offlineByEnvironment();
    mixer_ = std::make_unique<Mixer>(maxchannels);
    channels_ = std::make_unique<ChannelTable>(this, maxchannels);
    if (!offline_) output_ = SdlOutput::open(mixer_.get());
    if (offline_ || output_) return FMOD_OK;
    // Dropping both puts the system back in its state before init, so init can be called again.
    channels_.reset();
    mixer_.reset();
    return FMOD_ERR_OUTPUT_INIT;
}

FMOD_RESULT System::update() {
    if (!mixer_) return FMOD_ERR_UNINITIALIZED;
    collect();
    return FMOD_OK;
}

FMOD_RESULT System::release() {
    delete this;
    return FMOD_OK;
}

FMOD_RESULT System::createSound(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                Sound** sound) {
    FMOD_RESULT result = checkCreation(mode, kClipModes, FMOD_OPENMEMORY, exinfo, sound);
    if (result != FMOD_OK) return result;
    if (!mixer_) return FMOD_ERR_UNINITIALIZED;
    if (!name_or_data || !exinfo->dlsname) return FMOD_ERR_INVALID_PARAM;
    // Parsed before any bank work, so a malformed clip neither starts a load nor waits for one.
    auto clip = MidiClip::parse(reinterpret_cast<const uint8_t*>(name_or_data), exinfo->length);
    if (!clip) return FMOD_ERR_FORMAT;
    // On this path a bank that fails to load is not reported here but by playSound, which finds
    // bank_ null and asks bankFor.
    if (mode & FMOD_NONBLOCKING) {
        // The bank is taken at the first play.
        startBankLoad(exinfo->dlsname);
        *sound = keep(new Sound(this, std::move(clip), nullptr, exinfo->dlsname, exinfo->userdata));
        return FMOD_OK;
    }
    Bank* bank = bankFor(exinfo->dlsname, result);
    if (!bank) return result;
    *sound = keep(new Sound(this, std::move(clip), bank, exinfo->dlsname, exinfo->userdata));
    return FMOD_OK;
}

FMOD_RESULT System::createStream(const char*, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound) {
    FMOD_RESULT result = checkCreation(mode, kStreamModes, FMOD_OPENUSER, exinfo, sound);
    if (result != FMOD_OK) return result;
    if (!mixer_) return FMOD_ERR_UNINITIALIZED;
    if (exinfo->format != FMOD_SOUND_FORMAT_PCM16 || exinfo->numchannels < 1 || exinfo->numchannels > 2) {
        return FMOD_ERR_FORMAT;
    }
    StreamFormat stream;
    stream.rate = exinfo->defaultfrequency;
    stream.channels = exinfo->numchannels;
    // A frame is 2 bytes a channel and a trailing partial frame is dropped: 10 bytes of stereo
    // give 10 / 4 = 2 frames. Less than one frame gives 0, which is refused below.
    stream.frames = exinfo->length / unsigned(2 * stream.channels);
    stream.read = exinfo->pcmreadcallback;
    stream.setPosition = exinfo->pcmsetposcallback;
    if (stream.rate < 1 || stream.rate > kMaxStreamRate || stream.frames == 0 || !stream.read) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *sound = keep(new Sound(this, stream, exinfo->userdata));
    return FMOD_OK;
}

FMOD_RESULT System::playSound(FMOD_CHANNELINDEX channelid, Sound* sound, bool paused, Channel** channel) {
    if (channel) *channel = nullptr;
    if (!mixer_) return FMOD_ERR_UNINITIALIZED;
    if (!sound || channelid != FMOD_CHANNEL_FREE) return FMOD_ERR_INVALID_PARAM;
    if (sound->isClip() && !sound->bank_) {
        // Made without blocking: waits for what is left of its bank's load.
        FMOD_RESULT result = FMOD_OK;
        // The bank is kept on the sound, so later plays skip the lookup. On failure bank_ stays
        // null and the next play tries again.
        sound->bank_ = bankFor(sound->bankPath_.c_str(), result);
        if (!sound->bank_) return result;
    }
    collect();
    int slot = channels_->choose(*mixer_);
    uint32_t generation = channels_->nextGeneration(slot);
    // Reset before the Play command is posted, so the command can't arrive ahead of its paused
    // state. The table begins the slot last, so a failed post hands out no channel.
    mixer_->resetControl(slot, generation, paused);
    if (!mixer_->post({MixerCommand::Play, slot, generation, sound})) return FMOD_ERR_MEMORY;
    Channel* handle = channels_->begin(slot, generation, sound);
    if (channel) *channel = handle;
    return FMOD_OK;
}

FMOD_RESULT System::createDSPByType(FMOD_DSP_TYPE, DSP** dsp) {
    if (dsp) *dsp = nullptr;
    return FMOD_ERR_UNSUPPORTED;
}

FMOD_RESULT System::mix(float* out, unsigned int frames) {
    if (!mixer_) return FMOD_ERR_UNINITIALIZED;
    // With a device, the output was given the mixer to pull from, so the caller may not pull as
    // well.
    if (!offline_) return FMOD_ERR_UNSUPPORTED;
    if (!out) return FMOD_ERR_INVALID_PARAM;
    mixer_->pull(out, int(frames));
    return FMOD_OK;
}

FMOD_RESULT System::releaseSound(Sound* sound) {
    // A sound already released is no longer listed and is refused. A listed one implies that
    // mixer_ exists, since both creation calls require it.
    auto kept = std::find(sounds_.begin(), sounds_.end(), sound);
    if (kept == sounds_.end()) return FMOD_ERR_INVALID_HANDLE;
    // Posted before anything is changed: if it fails, the sound stays listed and owned, with its
    // channels untouched.
    if (!mixer_->post({MixerCommand::Release, 0, 0, sound})) return FMOD_ERR_MEMORY;
    channels_->endAll(sound);
    sound->gate().close();
    sounds_.erase(kept);
    // The mixer may still hold the sound until it has carried out the release.
    released_.emplace_back(mixer_->posted(), sound);
    collect();
    return FMOD_OK;
}

FMOD_RESULT System::setChannelVolume(int slot, uint32_t generation, float volume) {
    // Slots are reused, so the slot alone doesn't identify a play; the generation is passed along
    // with it.
    if (!channels_->live(slot, generation, *mixer_)) return FMOD_ERR_INVALID_HANDLE;
    mixer_->setVolume(slot, generation, volume);
    return FMOD_OK;
}

FMOD_RESULT System::setChannelPaused(int slot, uint32_t generation, bool paused) {
    if (!channels_->live(slot, generation, *mixer_)) return FMOD_ERR_INVALID_HANDLE;
    mixer_->setPaused(slot, generation, paused);
    return FMOD_OK;
}

FMOD_RESULT System::stopChannel(int slot, uint32_t generation) {
    if (!channels_->live(slot, generation, *mixer_)) return FMOD_ERR_INVALID_HANDLE;
    if (!mixer_->post({MixerCommand::Stop, slot, generation, nullptr})) return FMOD_ERR_MEMORY;
    // Ended only once the command is queued, so after a failed post the stop can be tried again.
    channels_->end(slot);
    return FMOD_OK;
}

FMOD_RESULT System::channelPosition(int slot, uint32_t generation, unsigned int* position,
                                    FMOD_TIMEUNIT unit) {
    if (!channels_->live(slot, generation, *mixer_)) return FMOD_ERR_INVALID_HANDLE;
    if (!position || unit != FMOD_TIMEUNIT_MS) return FMOD_ERR_INVALID_PARAM;
    *position = mixer_->positionMs(slot, generation);
    return FMOD_OK;
}

// Paths are compared as text, so two spellings of one file count as two banks.
System::BankLoad* System::findBank(const std::string& path) {
    for (auto& load : banks_) {
        if (load->path == path) return load.get();
    }
    return nullptr;
}

void System::startBankLoad(const std::string& path) {
    if (findBank(path)) return;
    auto load = std::make_unique<BankLoad>();
    load->path = path;
    BankLoad* entry = load.get();
    // The worker holds a raw pointer to the entry. It stays good when banks_ grows, because only
    // the unique_ptr moves. The worker writes result, so read it only after pending.get().
    load->pending =
        std::async(std::launch::async, [entry] { return Bank::load(entry->path, entry->result); });
    banks_.push_back(std::move(load));
}

Bank* System::bankFor(const char* path, FMOD_RESULT& result) {
    BankLoad* load = findBank(path);
    if (!load) {
        banks_.push_back(std::make_unique<BankLoad>());
        load = banks_.back().get();
        load->path = path;
        load->bank = Bank::load(path, load->result);
    } else if (load->pending.valid()) {
        // Blocks until the worker is done and leaves pending invalid, so later calls go straight
        // to the stored bank.
        load->bank = load->pending.get();
    }
    // A bank that failed to load is tried again at the next request.
    if (!load->bank) {
        // Copied out before the erase, which destroys the entry.
        result = load->result;
        banks_.erase(std::find_if(banks_.begin(), banks_.end(), [load](auto& b) { return b.get() == load; }));
        return nullptr;
    }
    // Entries with a bank are not erased, so this pointer holds for as long as the system does.
    return load->bank.get();
}

Sound* System::keep(Sound* sound) {
    collect();
    sounds_.push_back(sound);
    return sound;
}

void System::collect() {
    uint64_t applied = mixer_->applied();
    std::erase_if(released_, [applied](const std::pair<uint64_t, Sound*>& entry) {
        // A sound released at count 7 stays while 6 commands are applied and goes once 7 are.
        if (entry.first > applied) return false;
        delete entry.second;
        return true;
    });
}

}  // namespace FMOD
