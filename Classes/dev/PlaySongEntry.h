// The developer entry "play:A:I": song I of album A opened in the game scene, as the start menu's
// "Start Game", the album tap and the song tap would open it.
#pragma once

#include <string>

namespace stage {
class Scene;
}

// The game scene for "A:I" (album entry A of the album list, song I of its play list); null with a
// message for bad numbers or a missing album or song.
stage::Scene* createPlaySongScene(const std::string& args, std::string& error);
