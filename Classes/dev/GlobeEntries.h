// Developer entries of the globe: the world screen sent a command, and the first globe layer alone.
#pragma once

#include <string>

namespace stage {
class Scene;
}

// "globe:N": the world screen, then its command N; null with a message for a bad N.
stage::Scene* createGlobeCommandScene(const std::string& args, std::string& error);
// "layer3d": the first globe layer turning on a black screen.
stage::Scene* createLayer3DScene(const std::string& args, std::string& error);
