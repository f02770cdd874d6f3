// DSP effects, which the layer does not offer: none can be made and every call answers FMOD_ERR_UNSUPPORTED.
#include "DSP.h"

namespace FMOD {

FMOD_RESULT DSP::setParameter(int, float) {
    return FMOD_ERR_UNSUPPORTED;
}

FMOD_RESULT DSP::release() {
    return FMOD_ERR_UNSUPPORTED;
}

}  // namespace FMOD
