// A sound: a MIDI clip rendered with a bank, or a stream fed by the caller's callbacks.
#pragma once

#include <memory>
#include <string>

#include "CallbackGate.h"
#include "Common.h"
#include "StreamFormat.h"

namespace FMOD {

class Bank;
class MidiClip;

class Sound {
public:
    // Stops every play of the sound and frees it; a stream's callbacks are not called after this returns.
    FMOD_RESULT release();

    // Accepts FMOD_LOOP_OFF (sounds always play once); other loop modes answer FMOD_ERR_UNSUPPORTED.
    FMOD_RESULT setMode(FMOD_MODE mode);

    // The user data given at creation; safe inside the callbacks.
    FMOD_RESULT getUserData(void** userdata);

    // For the mixer: true for a MIDI clip, false for a stream.
    bool isClip() const { return clip_ != nullptr; }

    // For the mixer: the clip's events (clips only).
    const MidiClip* clip() const { return clip_.get(); }

    // For the mixer: the bank the clip sounds on (clips only).
    Bank* bank() const { return bank_; }

    // For the mixer: the stream's PCM and callbacks (streams only).
    const StreamFormat& stream() const { return stream_; }

    // For the mixer: guards the stream's callbacks against release.
    CallbackGate& gate() { return gate_; }

private:
    friend class System;

    Sound(System* system, std::unique_ptr<MidiClip> clip, Bank* bank, const char* bankPath, void* userData);
    Sound(System* system, const StreamFormat& stream, void* userData);
    ~Sound();

    System* system_;                  // the system that made the sound
    std::unique_ptr<MidiClip> clip_;  // the parsed MIDI data, null for a stream
    Bank* bank_ = nullptr;            // the clip's bank, owned by the system; null until the first play of a
                                      // sound made without blocking
    std::string bankPath_;            // the clip's bank file
    StreamFormat stream_;             // the stream's description, empty for a clip
    void* userData_;                  // handed back by getUserData
    CallbackGate gate_;               // closed by release
};

}  // namespace FMOD
