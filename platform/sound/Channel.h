// A handle to one play of a sound; every call on a play that ended or was stolen answers
// FMOD_ERR_INVALID_HANDLE.
#pragma once

#include <cstdint>

#include "Common.h"

namespace FMOD {

class Channel {
public:
    // Sets the play's volume (clamped to 0-1); heard from the next block on.
    FMOD_RESULT setVolume(float volume);

    // Pauses or resumes the play from the next block on.
    FMOD_RESULT setPaused(bool paused);

    // Ends the play at once.
    FMOD_RESULT stop();

    // The time the play has sounded; only FMOD_TIMEUNIT_MS is offered.
    FMOD_RESULT getPosition(unsigned int* position, FMOD_TIMEUNIT postype);

    // DSP effects are not offered: FMOD_ERR_UNSUPPORTED.
    FMOD_RESULT addDSP(DSP* dsp, DSPConnection** connection);

private:
    friend class ChannelTable;

    System* system_ = nullptr;  // the system the play belongs to
    int slot_ = 0;              // the mixer slot it plays in
    uint32_t generation_ = 0;   // which of the slot's plays it is
};

}  // namespace FMOD
