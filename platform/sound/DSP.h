// DSP effects, which the layer does not offer: none can be made and every call answers FMOD_ERR_UNSUPPORTED.
#pragma once

#include "Common.h"

namespace FMOD {

class DSP {
public:
    // Not offered.
    FMOD_RESULT setParameter(int index, float value);

    // Not offered.
    FMOD_RESULT release();

private:
    DSP() = default;
};

}  // namespace FMOD
