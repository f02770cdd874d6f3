// The audio device: SDL2's callback thread is the mixing thread.
#include "SdlOutput.h"

#include "MixFormat.h"
#include "Mixer.h"

namespace FMOD {

std::unique_ptr<SdlOutput> SdlOutput::open(Mixer* mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBlockFrames;
    want.callback = callback;
    want.userdata = mixer;
    // No changes allowed: SDL converts to whatever the device wants.
    std::unique_ptr<SdlOutput> output(new SdlOutput());
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (output->device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

SdlOutput::~SdlOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlOutput::callback(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->pull(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

}  // namespace FMOD
