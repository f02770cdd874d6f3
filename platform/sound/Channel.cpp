// A handle to one play of a sound; every call on a play that ended or was stolen answers
// FMOD_ERR_INVALID_HANDLE.
#include "Channel.h"

#include "System.h"

namespace FMOD {

FMOD_RESULT Channel::setVolume(float volume) {
    return system_->setChannelVolume(slot_, generation_, volume);
}

FMOD_RESULT Channel::setPaused(bool paused) {
    return system_->setChannelPaused(slot_, generation_, paused);
}

FMOD_RESULT Channel::stop() {
    return system_->stopChannel(slot_, generation_);
}

FMOD_RESULT Channel::getPosition(unsigned int* position, FMOD_TIMEUNIT postype) {
    return system_->channelPosition(slot_, generation_, position, postype);
}

FMOD_RESULT Channel::addDSP(DSP*, DSPConnection**) {
    return FMOD_ERR_UNSUPPORTED;
}

}  // namespace FMOD
