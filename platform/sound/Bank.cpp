// One sound bank loaded into one FluidSynth synth, whose MIDI channels the playing clips share.
#include "Bank.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace FMOD {
namespace {

// Turns the MIDI messages of many clips into stereo sound through one synth. load() builds
// settings, synth and sound font in that order. A clip then takes channels with allocate(),
// readies each with resetChannel(), and drives them with send() and setGain() until free() returns
// them. Independently of the clips, render() fills left_ and right_ piece by piece, and addTo()
// mixes the finished block into the output.
constexpr float kMaxAttenuation = 1440.0f;  // centibels: FluidSynth's silence
constexpr int kDrumBank = 128;              // the bank of percussion kits

}  // namespace

std::unique_ptr<Bank> Bank::load(const std::string& path, FMOD_RESULT& result) {
    if (access(path.c_str(), R_OK) != 0) {
        result = FMOD_ERR_FILE_NOTFOUND;
        return nullptr;
    }
    std::unique_ptr<Bank> bank(new Bank());
    bank->path_ = path;
    bank->settings_ = new_fluid_settings();
    // The result is set ahead of each step that can fail, so an early return already carries the
    // right code, and the destructor releases whatever was created.
    result = FMOD_ERR_MEMORY;
    if (!bank->settings_) return nullptr;
    fluid_settings_setnum(bank->settings_, "synth.sample-rate", kMixRate);
    fluid_settings_setint(bank->settings_, "synth.reverb.active", 0);
    fluid_settings_setint(bank->settings_, "synth.chorus.active", 0);
    fluid_settings_setint(bank->settings_, "synth.midi-channels", kSynthChannels);
    fluid_settings_setnum(bank->settings_, "synth.gain", kSynthGain);
    // Only the mixing thread plays the synth, so its API needs no lock.
    fluid_settings_setint(bank->settings_, "synth.threadsafe-api", 0);
    bank->synth_ = new_fluid_synth(bank->settings_);
    if (!bank->synth_) return nullptr;
    result = FMOD_ERR_FILE_BAD;
    if (fluid_synth_sfload(bank->synth_, path.c_str(), 1) == FLUID_FAILED) return nullptr;
    int polyphony = 0;
    fluid_settings_getint(bank->settings_, "synth.polyphony", &polyphony);
    // One entry more than the polyphony leaves room for the null that ends the list even when
    // every voice sounds.
    bank->voices_.resize(size_t(polyphony) + 1);
    result = FMOD_OK;
    return bank;
}

Bank::~Bank() {
    // The synth uses the settings, so it goes first.
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

bool Bank::allocate(int count, int* out) {
    // Checking the count first means a refusal takes nothing and the loop below cannot run past
    // the last channel.
    if (kSynthChannels - int(taken_.count()) < count) return false;
    for (int channel = 0, found = 0; found < count; ++channel) {
        if (taken_[channel]) continue;
        taken_[channel] = true;
        out[found++] = channel;
    }
    return true;
}

void Bank::free(const int* channels, int count) {
    for (int i = 0; i < count; ++i) {
        // Cuts release tails too, so the channel's next holder does not inherit them.
        fluid_synth_all_sounds_off(synth_, channels[i]);
        taken_[channels[i]] = false;
    }
}

void Bank::resetChannel(int channel, bool drum) {
    fluid_synth_set_channel_type(synth_, channel, drum ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
    fluid_synth_cc(synth_, channel, 121, 0);  // reset controllers, pitch bend and sustain
    fluid_synth_cc(synth_, channel, 7, 100);  // the power-on volume
    fluid_synth_cc(synth_, channel, 10, 64);  // centred
    fluid_synth_pitch_wheel_sens(synth_, channel, 2);
    fluid_synth_bank_select(synth_, channel, drum ? kDrumBank : 0);
    // Comes last because a bank select takes effect only at the next program change.
    fluid_synth_program_change(synth_, channel, 0);
}

void Bank::send(int channel, const MidiClipEvent& event) {
    // The low four bits, the clip's own channel, are ignored in favour of the mapped synth
    // channel: 0x93 is handled as 0x90.
    switch (event.status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth_, channel, event.data1);
            break;
        case 0x90:
            fluid_synth_noteon(synth_, channel, event.data1, event.data2);
            break;
        case 0xB0:
            fluid_synth_cc(synth_, channel, event.data1, event.data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth_, channel, event.data1);
            break;
        case 0xE0:
            // Joins two 7-bit halves, low one first: 0 and 64 give 8192, the centre.
            fluid_synth_pitch_bend(synth_, channel, event.data1 | event.data2 << 7);
            break;
    }
}

void Bank::setGain(int channel, float gain) {
    // The attenuation generator works in centibels: gain = 10^(-cB / 200).
    float attenuation = gain > 0.0f ? std::min(kMaxAttenuation, -200.0f * std::log10(gain)) : kMaxAttenuation;
    // A gain of 0.5 gives about 60 centibels; a gain above 1 would come out negative and is held
    // at 0, so it cannot amplify.
    fluid_synth_set_gen(synth_, channel, GEN_ATTENUATION, std::max(0.0f, attenuation));
}

bool Bank::sounding(const int* channels, int count) {
    fluid_synth_get_voicelist(synth_, voices_.data(), int(voices_.size()), -1);
    for (fluid_voice_t* voice : voices_) {
        if (!voice) return false;  // the list ends here
        if (std::find(channels, channels + count, fluid_voice_get_channel(voice)) != channels + count)
            return true;
    }
    return false;
}

void Bank::render(int offset, int frames) {
    // offset + frames must not exceed kBlockFrames, the length of both buffers.
    fluid_synth_write_float(synth_, frames, left_, offset, 1, right_, offset, 1);
}

void Bank::addTo(float* out) const {
    for (int i = 0; i < kBlockFrames; ++i) {
        out[2 * i] += left_[i];
        out[2 * i + 1] += right_[i];
    }
}

}  // namespace FMOD
