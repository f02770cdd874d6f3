// A user stream playing: pulls PCM through its callbacks and resamples it linearly to the mix rate.
#include "StreamVoice.h"

#include <algorithm>

#include "MixFormat.h"

namespace FMOD {

void StreamVoice::start(const StreamFormat& format, FMOD_SOUND* handle, CallbackGate* gate) {
    format_ = format;
    handle_ = handle;
    gate_ = gate;
    chunkFrames_ = chunkPos_ = 0;
    requested_ = index_ = 0;
    step_ = double(format.rate) / kMixRate;
    phase_ = 0.0;
    if (format.setPosition && gate->enter()) {
        format.setPosition(handle, 0, 0, FMOD_TIMEUNIT_PCM);
        gate->leave();
    }
    fetch(a_);
    fetch(b_);
}

void StreamVoice::mix(float* out, int frames, float gain0, float gain1) {
    float gain = gain0, slope = (gain1 - gain0) / float(frames);
    for (int i = 0; i < frames && !finished(); ++i, gain += slope) {
        out[2 * i] += (a_[0] + (b_[0] - a_[0]) * float(phase_)) * gain;
        out[2 * i + 1] += (a_[1] + (b_[1] - a_[1]) * float(phase_)) * gain;
        for (phase_ += step_; phase_ >= 1.0; phase_ -= 1.0, ++index_) {
            a_[0] = b_[0];
            a_[1] = b_[1];
            fetch(b_);
        }
    }
}

void StreamVoice::fetch(float* frame) {
    if (chunkPos_ == chunkFrames_ && !refill()) {
        frame[0] = frame[1] = 0.0f;
        return;
    }
    const int16_t* pcm = chunk_ + chunkPos_++ * format_.channels;
    frame[0] = pcm[0] / 32768.0f;
    frame[1] = format_.channels == 2 ? pcm[1] / 32768.0f : frame[0];
}

bool StreamVoice::refill() {
    if (requested_ >= format_.frames) return false;
    int frames = int(std::min<uint64_t>(kChunkFrames, format_.frames - requested_));
    bool read = gate_->enter();
    if (read) {
        read = format_.read(handle_, chunk_, unsigned(frames * format_.channels * 2)) == FMOD_OK;
        gate_->leave();
    }
    if (!read) {
        // A failed read or a released sound ends the play after what was delivered.
        format_.frames = requested_;
        return false;
    }
    requested_ += frames;
    chunkFrames_ = frames;
    chunkPos_ = 0;
    return true;
}

}  // namespace FMOD
