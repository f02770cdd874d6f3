// A user stream playing: pulls PCM through its callbacks and resamples it linearly to the mix rate.
#pragma once

#include <cstdint>

#include "CallbackGate.h"
#include "StreamFormat.h"

namespace FMOD {

class StreamVoice {
public:
    // Frames asked of the read callback at a time.
    static constexpr int kChunkFrames = 1024;

    // Begins a play: set-position 0, then the first two frames. handle is what the callbacks receive.
    void start(const StreamFormat& format, FMOD_SOUND* handle, CallbackGate* gate);

    // Adds frames of output into interleaved stereo out, the gain moving linearly from gain0 to gain1.
    void mix(float* out, int frames, float gain0, float gain1);

    // True once the last frame was played or the read callback failed.
    bool finished() const { return index_ >= format_.frames; }

    // Source frames played so far.
    uint64_t playedFrames() const { return index_; }

    // The stream's rate.
    int rate() const { return format_.rate; }

private:
    // Source frames a piece may reach, with the two it starts from.
    static constexpr int kWindowFrames = 1024;
    // Fraction bits of the fixed-point positions: whole frames above them.
    static constexpr int kFractionBits = 32;

    // Mixes frames (all within the window) from gain, adding slope a frame.
    void mixPiece(float* out, int frames, float gain, float slope);

    // Puts a_, b_ and the next source frames into the window, up to `reach` frames (silence past the end).
    void fillWindow(int reach);

    // 16-bit frames into the two sides (mono on both).
    void convert(const int16_t* pcm, int frames, float* left, float* right) const;

    // Asks the read callback for the next chunk; false when there is nothing more.
    bool refill();

    StreamFormat format_;                   // the stream's PCM and callbacks
    FMOD_SOUND* handle_ = nullptr;          // the sound, as the callbacks see it
    CallbackGate* gate_ = nullptr;          // closed when the sound is released
    int16_t chunk_[kChunkFrames * 2] = {};  // PCM of the last read
    int chunkFrames_ = 0;                   // frames in chunk_
    int chunkPos_ = 0;                      // next frame of chunk_ to use
    uint64_t requested_ = 0;                // frames asked of the callback so far
    uint64_t index_ = 0;                    // source frame under a_
    uint64_t step_ = 0;                     // source frames per output frame, 32.32 fixed point
    uint64_t phase_ = 0;                    // position between a_ and b_, 32.32 fixed point (below 1)
    float a_[2] = {};                       // source frame at index_
    float b_[2] = {};                       // source frame after it
    float left_[kWindowFrames] = {};        // the window's left side: a_, b_, then frames fetched
    float right_[kWindowFrames] = {};       // its right side
};

}  // namespace FMOD
