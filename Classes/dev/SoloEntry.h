// The developer entries "solo" (free play as the start menu opens it, without a current song) and
// "tutorial" (the sound test on its own, as its scene manager call shows it).
#pragma once

#include <string>

namespace stage {
class Scene;
}

// The free-play scene with no current song; the arguments are ignored.
stage::Scene* createSoloScene(const std::string& args, std::string& error);

// The full-screen sound test; the arguments are ignored.
stage::Scene* createTutorialScene(const std::string& args, std::string& error);
