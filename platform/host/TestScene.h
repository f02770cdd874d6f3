// The host's built-in scene, shown until the game's start menu exists.
#pragma once

namespace stage {
class Scene;
}

namespace host {

// Draws the test pictures into the writable directory and builds the scene: a few moving sprites
// on a dark layer; a tap leaves a short-lived mark, back ends the program, menu changes the colour.
stage::Scene* createHostScene();

}  // namespace host
