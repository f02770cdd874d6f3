// Where the host's input goes: touches in window pixels (top-left origin) and the two keys.
#pragma once

namespace host {

enum class TouchPhase { Began, Moved, Ended, Cancelled };
enum class HostKey { Back, Menu };

class InputSink {
public:
    virtual ~InputSink() = default;
    // One touch with a stable id at (x, y) in window pixels, origin top-left like a mouse.
    virtual void touch(TouchPhase phase, int id, float x, float y) = 0;
    virtual void key(HostKey key) = 0;
};

}  // namespace host
