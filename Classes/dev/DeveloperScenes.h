// Developer scenes: screens and showcases the desktop host opens by name (--open NAME[:ARGS]).
#pragma once

#include <string>

namespace stage {
class Scene;
}

// Builds the developer scene `spec` names ("name" or "name:args", the args handed to its factory);
// null with a message in `error` for an unknown name or bad arguments.
stage::Scene* createDeveloperScene(const std::string& spec, std::string& error);
// Whether `spec`'s name (the part before the first ':') is a developer scene; else false with a message.
bool isDeveloperScene(const std::string& spec, std::string& error);
