// A sound: a MIDI clip rendered with a bank, or a stream fed by the caller's callbacks.
#include "Sound.h"

#include "MidiClip.h"
#include "System.h"

namespace FMOD {

Sound::Sound(System* system, std::unique_ptr<MidiClip> clip, Bank* bank, const char* bankPath, void* userData)
    : system_(system), clip_(std::move(clip)), bank_(bank), bankPath_(bankPath), userData_(userData) {}

Sound::Sound(System* system, const StreamFormat& stream, void* userData)
    : system_(system), stream_(stream), userData_(userData) {}

Sound::~Sound() = default;

FMOD_RESULT Sound::release() {
    return system_->releaseSound(this);
}

FMOD_RESULT Sound::setMode(FMOD_MODE mode) {
    return mode & ~(FMOD_LOOP_OFF | FMOD_2D | FMOD_SOFTWARE) ? FMOD_ERR_UNSUPPORTED : FMOD_OK;
}

FMOD_RESULT Sound::getUserData(void** userdata) {
    if (!userdata) return FMOD_ERR_INVALID_PARAM;
    *userdata = userData_;
    return FMOD_OK;
}

}  // namespace FMOD
