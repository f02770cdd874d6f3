// The game's application object: starts the first scene and follows the platform's life cycle.
#pragma once

#include "stage/Application.h"

class GameApplication : public stage::Application {
public:
    GameApplication() = default;
    // Releases the shared context.
    ~GameApplication() override;
    // Hands the view to the director, restores the settings, sets 60 frames a second, shows the start menu.
    bool onLaunch() override;
    // Stops the animation (the song clock, sound updates and HTTP delivery stop with it).
    void onEnterBackground() override;
    // Starts the animation again.
    void onEnterForeground() override;
};
