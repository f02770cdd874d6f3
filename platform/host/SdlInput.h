// Turns SDL mouse, finger and key events into host touches and keys.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "InputSink.h"
#include "stage/Geometry.h"

union SDL_Event;

namespace host {

// The mouse is touch 0; fingers get the lowest free id from 1 for as long as they are down.
class SdlInput {
public:
    // windowSize answers the window's size in the units mouse events use.
    SdlInput(InputSink& sink, std::function<stage::Size()> windowSize)
        : sink_(sink), windowSize_(std::move(windowSize)) {}

    // Passes the event on when it is input; answers whether it was.
    bool handle(const SDL_Event& event);
    // Cancels every touch that is down (the window lost the focus).
    void cancelAll();

private:
    using FingerKey = std::pair<int64_t, int64_t>;  // SDL touch device and finger
    struct Point {
        float x, y;  // last position in window pixels
    };

    bool handleMouse(const SDL_Event& event);
    bool handleFinger(const SDL_Event& event);
    bool handleText(const SDL_Event& event);
    bool handleKey(const SDL_Event& event);
    int fingerId(const FingerKey& finger);

    InputSink& sink_;                          // receiver of everything
    std::function<stage::Size()> windowSize_;  // for the fingers' normalised positions
    bool mouseDown_ = false;                   // left button held
    Point mouse_{0, 0};                        // where the mouse touch is
    std::map<FingerKey, int> fingerIds_;       // fingers down and their touch ids
    std::map<int, Point> fingerPoints_;        // touch id to last position
};

}  // namespace host
