// The audio device: SDL2's callback thread is the mixing thread.
#pragma once

#include <SDL.h>

#include <memory>

namespace FMOD {

class Mixer;

class SdlOutput {
public:
    // Opens the default device at the mix format and starts pulling from mixer; null when there is none.
    static std::unique_ptr<SdlOutput> open(Mixer* mixer);

    // Closes the device; the callback has returned for good when this does.
    ~SdlOutput();

private:
    SdlOutput() = default;

    static void callback(void* mixer, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;  // the open device
};

}  // namespace FMOD
