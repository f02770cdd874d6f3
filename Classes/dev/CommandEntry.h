// Developer entries that open a screen and send it a command ("NAME:COMMAND").
#pragma once

#include <cstdlib>
#include <string>

#include "stage/Scene.h"

// The screen's scene with `args`, a command number from 0 to 1000, sent to the screen; null with
// `usage` in error for anything else.
template <class Screen>
stage::Scene* openWithCommand(const std::string& args, const char* usage, std::string& error) {
    char* end = nullptr;
    long command = std::strtol(args.c_str(), &end, 10);
    if (args.empty() || *end != '\0' || command < 0 || command > 1000) {
        error = usage;
        return nullptr;
    }
    stage::Scene* scene = Screen::scene();
    for (stage::Node* child : scene->getChildren())
        if (auto* screen = dynamic_cast<Screen*>(child)) screen->playCommand(static_cast<int>(command), 0);
    return scene;
}
