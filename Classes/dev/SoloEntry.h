// The developer entry "solo": free play as the start menu opens it, without a current song.
#pragma once

#include <string>

namespace stage {
class Scene;
}

// The free-play scene with no current song; the arguments are ignored.
stage::Scene* createSoloScene(const std::string& args, std::string& error);
