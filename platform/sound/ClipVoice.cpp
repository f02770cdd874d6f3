// A MIDI clip playing on a few channels of its bank's synth (mixing thread only).
#include "ClipVoice.h"

#include <bit>

#include "MixFormat.h"

namespace FMOD {
namespace {

constexpr int kDrumChannel = 9;  // the General MIDI percussion channel
constexpr uint64_t kMaxTailFrames =
    2 * kMixRate;  // a note never released is cut this long after the last event

}  // namespace

bool ClipVoice::start(Bank* bank, const MidiClip* clip, float gain) {
    int count = std::popcount(clip->channelMask());
    if (!bank->allocate(count, channels_)) return false;
    bank_ = bank;
    clip_ = clip;
    channelCount_ = count;
    next_ = 0;
    played_ = 0;
    gain_ = gain;
    for (int midi = 0, taken = 0; midi < 16; ++midi) {
        if (!(clip->channelMask() & (1u << midi))) continue;
        map_[midi] = channels_[taken++];
        bank->resetChannel(map_[midi], midi == kDrumChannel);
        bank->setGain(map_[midi], gain);
    }
    return true;
}

void ClipVoice::stop() {
    bank_->free(channels_, channelCount_);
    channelCount_ = 0;
}

void ClipVoice::step() {
    // An event is sent at the step nearest its frame.
    const auto& events = clip_->events();
    uint64_t due = played_ + kStepFrames / 2;
    for (; next_ < events.size() && events[next_].frame < due; ++next_) {
        bank_->send(map_[events[next_].status & 0x0F], events[next_]);
    }
    played_ += kStepFrames;
}

void ClipVoice::setGain(float gain) {
    if (gain == gain_) return;
    gain_ = gain;
    for (int i = 0; i < channelCount_; ++i) bank_->setGain(channels_[i], gain);
}

bool ClipVoice::finished() {
    const auto& events = clip_->events();
    if (next_ < events.size()) return false;
    uint64_t last = events.empty() ? 0 : events.back().frame;
    return played_ > last + kMaxTailFrames || !bank_->sounding(channels_, channelCount_);
}

}  // namespace FMOD
