// The small spin sprite a falling note carries as its drum effect and throws away when hit.
#pragma once

#include "stage/Geometry.h"

class SpinSpriteEx;
namespace stage {
class Node;
}

class NoteSpin {
public:
    SpinSpriteEx* sprite = nullptr;  // retained, or null

    NoteSpin() = default;
    NoteSpin(const NoteSpin&) = delete;
    NoteSpin& operator=(const NoteSpin&) = delete;
    ~NoteSpin() { drop(); }

    // A type-7 spin sprite of `size` at the point, put into `parent` (when there is one) at z 3.
    void attach(stage::Node* parent, const stage::Vec2& point, int size);
    // Moves it with the note while it is on screen.
    void follow(const stage::Vec2& point);
    // Sends it flying (harder for the player's own hit) and lets it go.
    void throwAway(bool hitByUser);
    // Takes it off the screen (with cleanup) and lets it go.
    void drop();
};
