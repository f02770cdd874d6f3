// The one mixer: the main thread posts commands and controls, the mixing thread renders 256-frame blocks.
#include "Mixer.h"

#include <algorithm>
#include <bit>

#include "Sound.h"

namespace FMOD {

Mixer::Mixer(int count) : count_(count), slots_(std::make_unique<Slot[]>(size_t(count))) {}

bool Mixer::post(const MixerCommand& command) {
    // Only a push that succeeds is counted, so posted() read right after a post is the value
    // applied() reaches once that command has been carried out.
    if (!commands_.push(command)) return false;
    ++posted_;
    return true;
}

void Mixer::publishControl(int slot, uint32_t generation) {
    // A volume in 0-1 has its sign bit clear, which leaves bit 31 to the pause flag.
    Slot& s = slots_[slot];
    // All three parts travel in one atomic word, so the mixing thread can't pair one play's volume
    // with another's generation. Volume 1.0 has the bits 0x3F800000; paused, the low half becomes
    // 0xBF800000.
    uint64_t bits =
        uint64_t(generation) << 32 | uint64_t(s.pausedSet) << 31 | std::bit_cast<uint32_t>(s.volume);
    s.control.store(bits, std::memory_order_release);
}

// Has to come before the Play command is posted, because start() reads the control while carrying
// that command out.
void Mixer::resetControl(int slot, uint32_t generation, bool paused) {
    slots_[slot].volume = 1.0f;
    slots_[slot].pausedSet = paused;
    publishControl(slot, generation);
}

void Mixer::setVolume(int slot, uint32_t generation, float volume) {
    // Negative zero fails the comparison too and becomes plain 0, so no sign bit can leak into the
    // pause flag.
    slots_[slot].volume = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN becomes 0
    publishControl(slot, generation);
}

void Mixer::setPaused(int slot, uint32_t generation, bool paused) {
    slots_[slot].pausedSet = paused;
    publishControl(slot, generation);
}

uint32_t Mixer::positionMs(int slot, uint32_t generation) const {
    uint64_t progress = slots_[slot].progress.load(std::memory_order_acquire);
    // A mismatch means the slot last reported on a different play.
    return progress >> 32 == generation ? uint32_t(progress) : 0;
}

// Requests need not match the block size: from a fresh mixer, 300 frames take one whole block and
// 44 frames of a second, and the other 212 wait for the next call.
void Mixer::pull(float* out, int frames) {
    while (frames > 0) {
        if (blockPos_ == kBlockFrames) {
            renderBlock();
            blockPos_ = 0;
        }
        int n = std::min(frames, kBlockFrames - blockPos_);
        std::copy(block_ + 2 * blockPos_, block_ + 2 * (blockPos_ + n), out);
        out += 2 * n;
        frames -= n;
        blockPos_ += n;
    }
}

void Mixer::renderBlock() {
    MixerCommand command;
    while (commands_.pop(command)) {
        apply(command);
        // Counted after apply(), so a thread that sees the new count knows a released sound has
        // left every slot.
        applied_.fetch_add(1, std::memory_order_release);
    }
    std::fill(std::begin(block_), std::end(block_), 0.0f);
    for (int i = 0; i < count_; ++i) {
        if (slots_[i].sound) readControl(slots_[i]);
    }
    renderClips();
    renderStreams();
    limiter_.process(block_, kBlockFrames * 2);
    for (int i = 0; i < count_; ++i) {
        Slot& s = slots_[i];
        if (!s.sound) continue;
        // A paused clip takes no steps and is kept until it resumes, while a stream can end even
        // when paused.
        bool done = s.sound->isClip() ? !s.paused && s.clip.finished() : s.stream.finished();
        if (done) {
            end(i);
        } else {
            publishProgress(s);
        }
    }
}

void Mixer::renderClips() {
    // Clips may share a bank, so each bank is listed once and rendered once per step. The array
    // holds one entry per slot at worst, which needs count_ to stay within kMaxChannels.
    Bank* banks[kMaxChannels];
    int bankCount = 0;
    for (int i = 0; i < count_; ++i) {
        const Slot& s = slots_[i];
        if (!s.sound || !s.sound->isClip()) continue;
        Bank* bank = s.clip.bank();
        if (std::find(banks, banks + bankCount, bank) == banks + bankCount) banks[bankCount++] = bank;
    }
    for (int offset = 0; offset < kBlockFrames; offset += ClipVoice::kStepFrames) {
        // Every clip steps before any bank renders, so the events of a step are in place for its
        // frames.
        for (int i = 0; i < count_; ++i) {
            Slot& s = slots_[i];
            if (s.sound && s.sound->isClip() && !s.paused) s.clip.step();
        }
        for (int b = 0; b < bankCount; ++b) banks[b]->render(offset, ClipVoice::kStepFrames);
    }
    for (int b = 0; b < bankCount; ++b) banks[b]->addTo(block_);
}

void Mixer::renderStreams() {
    for (int i = 0; i < count_; ++i) {
        Slot& s = slots_[i];
        if (!s.sound || s.sound->isClip() || s.paused) continue;
        // The gain slides from the last block's value to the new one: 1.0 to 0.5 changes by about
        // 0.002 a frame, which avoids a click.
        s.stream.mix(block_, kBlockFrames, s.gain, s.target);
        s.gain = s.target;
    }
}

void Mixer::apply(const MixerCommand& command) {
    switch (command.type) {
        case MixerCommand::Play:
            start(command.slot, command);
            break;
        case MixerCommand::Stop:
            // A Stop that arrives after its play was replaced finds another generation and does
            // nothing.
            if (slots_[command.slot].sound && slots_[command.slot].generation == command.generation) {
                end(command.slot);
            }
            break;
        case MixerCommand::Release:
            for (int i = 0; i < count_; ++i) {
                if (slots_[i].sound == command.sound) end(i);
            }
            break;
    }
}

void Mixer::start(int slot, const MixerCommand& command) {
    Slot& s = slots_[slot];
    // Ends the old play while its generation is still in the slot, since end() reports that
    // number.
    if (s.sound) end(slot);
    s.sound = command.sound;
    s.generation = command.generation;
    s.serial = ++serial_;
    s.target = 1.0f;
    s.paused = false;
    readControl(s);
    // A new play begins at its own volume instead of sliding from the previous play's.
    s.gain = s.target;
    if (!s.sound->isClip()) {
        s.stream.start(s.sound->stream(), reinterpret_cast<FMOD_SOUND*>(s.sound), &s.sound->gate());
    } else if (!startClip(slot)) {
        // A clip that got no channels is reported as ended at once; end() is not used because it
        // would stop a clip that never started.
        s.ended.store(s.generation, std::memory_order_release);
        s.sound = nullptr;
    }
}

bool Mixer::startClip(int slot) {
    Slot& s = slots_[slot];
    Bank* bank = s.sound->bank();
    // Each pass ends one other clip on the bank, so the loop finishes after count_ - 1 victims at
    // most.
    while (!s.clip.start(bank, s.sound->clip(), s.paused ? 0.0f : s.target)) {
        // The synth's channels are all taken: the oldest clip on it gives way.
        int victim = oldestClipOn(bank, slot);
        if (victim < 0) return false;
        end(victim);
    }
    return true;
}

int Mixer::oldestClipOn(const Bank* bank, int except) const {
    int oldest = -1;
    for (int i = 0; i < count_; ++i) {
        const Slot& s = slots_[i];
        if (i == except || !s.sound || !s.sound->isClip() || s.clip.bank() != bank) continue;
        if (oldest < 0 || s.serial < slots_[oldest].serial) oldest = i;
    }
    return oldest;
}

// The slot must hold a sound, as its kind is read here before the pointer is cleared.
void Mixer::end(int slot) {
    Slot& s = slots_[slot];
    if (s.sound->isClip()) s.clip.stop();
    s.ended.store(s.generation, std::memory_order_release);
    s.sound = nullptr;
}

void Mixer::readControl(Slot& s) {
    // A control of another generation belongs to a play still in the queue: this one keeps its state.
    uint64_t control = s.control.load(std::memory_order_acquire);
    if (uint32_t(control >> 32) == s.generation) {
        s.paused = control >> 31 & 1;
        s.target = std::bit_cast<float>(uint32_t(control & 0x7FFFFFFF));
    }
    if (s.sound->isClip()) s.clip.setGain(s.paused ? 0.0f : s.target);
}

void Mixer::publishProgress(Slot& s) {
    // Clips count frames at the mix rate, streams at their own. Multiplying first keeps the
    // fraction: 22050 frames at 44100 give 500 ms, where dividing first would give 0.
    uint64_t ms = s.sound->isClip() ? s.clip.playedFrames() * 1000 / kMixRate
                                    : s.stream.playedFrames() * 1000 / uint64_t(s.stream.rate());
    s.progress.store(uint64_t(s.generation) << 32 | uint32_t(ms), std::memory_order_release);
}

}  // namespace FMOD
