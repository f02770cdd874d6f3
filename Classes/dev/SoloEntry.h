// The developer entries "solo" (free play as the start menu opens it, without a current song),
// "tutorial" (the sound test on its own), "competition" (the piano through the competition list) and
// "duel" (the game scene's duel lobby), each as its scene manager call shows it.
#pragma once

#include <string>

namespace stage {
class Scene;
}

// The free-play scene with no current song; the arguments are ignored.
stage::Scene* createSoloScene(const std::string& args, std::string& error);

// The full-screen sound test; the arguments are ignored.
stage::Scene* createTutorialScene(const std::string& args, std::string& error);

// The game scene for a competition run on the piano; the arguments are ignored.
stage::Scene* createCompetitionScene(const std::string& args, std::string& error);

// The game scene's duel layout; the arguments are ignored.
stage::Scene* createDuelScene(const std::string& args, std::string& error);
