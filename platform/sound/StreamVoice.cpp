// A user stream playing: pulls PCM through its callbacks and resamples it linearly to the mix rate.
#include "StreamVoice.h"

#include <algorithm>
#include <cmath>

#include "MixFormat.h"

namespace FMOD {

void StreamVoice::start(const StreamFormat& format, FMOD_SOUND* handle, CallbackGate* gate) {
    format_ = format;
    handle_ = handle;
    gate_ = gate;
    chunkFrames_ = chunkPos_ = 0;
    requested_ = index_ = 0;
    step_ = uint64_t(std::ldexp(double(format.rate) / kMixRate, kFractionBits) + 0.5);
    phase_ = 0;
    if (format.setPosition && gate->enter()) {
        format.setPosition(handle, 0, 0, FMOD_TIMEUNIT_PCM);
        gate->leave();
    }
    // The first two frames, as a piece of nothing reaches them.
    a_[0] = a_[1] = b_[0] = b_[1] = 0.0f;
    fillWindow(2 + 2);
    a_[0] = left_[2], a_[1] = right_[2];
    b_[0] = left_[3], b_[1] = right_[3];
}

void StreamVoice::mix(float* out, int frames, float gain0, float gain1) {
    // In pieces whose source frames fit the window, however fast the stream runs.
    const int piece =
        std::max(1, int((kWindowFrames - 3) / (std::ldexp(double(step_), -kFractionBits) + 1.0)));
    const float slope = (gain1 - gain0) / float(frames);
    for (int done = 0; done < frames && !finished();) {
        const int n = std::min(piece, frames - done);
        mixPiece(out + 2 * done, n, gain0 + slope * float(done), slope);
        done += n;
    }
}

void StreamVoice::mixPiece(float* out, int frames, float gain, float slope) {
    // The source frames the piece reaches: a_, b_ and one more each time the position passes a frame.
    const int reach = int((phase_ + uint64_t(frames) * step_) >> kFractionBits) + 2;
    fillWindow(reach);
    // Output frames while the frame under the position is still the stream's (it may end in the piece).
    int count = frames;
    const uint64_t left = format_.frames > index_ ? format_.frames - index_ : 0;
    if (left < uint64_t(reach)) {
        const uint64_t end = left << kFractionBits;
        count =
            end > phase_ ? int(std::min<uint64_t>(uint64_t(frames), (end - phase_ + step_ - 1) / step_)) : 0;
    }
    // Fixed-point positions and no branch in the loop: integer steps, the rest in float.
    const float unit = std::ldexp(1.0f, -kFractionBits);
    uint64_t position = phase_;
    for (int i = 0; i < count; ++i, position += step_) {
        const uint32_t k = uint32_t(position >> kFractionBits);
        const float frac = float(uint32_t(position)) * unit, g = gain + slope * float(i);
        out[2 * i] += (left_[k] + (left_[k + 1] - left_[k]) * frac) * g;
        out[2 * i + 1] += (right_[k] + (right_[k + 1] - right_[k]) * frac) * g;
    }
    const uint64_t after = phase_ + uint64_t(count) * step_;
    const int moved = int(after >> kFractionBits);
    phase_ = after & ((uint64_t(1) << kFractionBits) - 1);
    index_ += uint64_t(moved);
    a_[0] = left_[moved], a_[1] = right_[moved];
    b_[0] = left_[moved + 1], b_[1] = right_[moved + 1];
}

void StreamVoice::fillWindow(int reach) {
    left_[0] = a_[0], right_[0] = a_[1];
    left_[1] = b_[0], right_[1] = b_[1];
    for (int at = 2; at < reach;) {
        if (chunkPos_ == chunkFrames_ && !refill()) {
            // Silence past the end.
            std::fill(left_ + at, left_ + reach, 0.0f);
            std::fill(right_ + at, right_ + reach, 0.0f);
            return;
        }
        const int n = std::min(reach - at, chunkFrames_ - chunkPos_);
        convert(chunk_ + chunkPos_ * format_.channels, n, left_ + at, right_ + at);
        chunkPos_ += n;
        at += n;
    }
}

void StreamVoice::convert(const int16_t* pcm, int frames, float* left, float* right) const {
    if (format_.channels == 2) {
        for (int i = 0; i < frames; ++i) {
            left[i] = pcm[2 * i] / 32768.0f;
            right[i] = pcm[2 * i + 1] / 32768.0f;
        }
    } else {
        for (int i = 0; i < frames; ++i) left[i] = right[i] = pcm[i] / 32768.0f;
    }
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
