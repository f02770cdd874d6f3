// Delivers host input to the engine: window pixels become GL points, keys go to the keypad.
#pragma once

#include <functional>

#include "InputSink.h"
#include "stage/Geometry.h"

namespace host {

// A window point (pixels, origin top-left) in GL points of the frame (origin bottom-left).
stage::Vec2 windowToGL(float x, float y, const stage::Size& window, const stage::Size& frame);

class EngineInput : public InputSink {
public:
    // windowSize answers the window's size in the units its pointer events use.
    explicit EngineInput(std::function<stage::Size()> windowSize) : windowSize_(std::move(windowSize)) {}

    void touch(TouchPhase phase, int id, float x, float y) override;
    void key(HostKey key) override;
    void text(const char* utf8) override;
    bool textKey(TextKey key) override;

private:
    std::function<stage::Size()> windowSize_;  // current window size
};

}  // namespace host
