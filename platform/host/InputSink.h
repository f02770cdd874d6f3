// Where the host's input goes: touches in window pixels (top-left origin), the two keys and typed text.
#pragma once

namespace host {

enum class TouchPhase { Began, Moved, Ended, Cancelled };
enum class HostKey { Back, Menu };
// Keys that edit the focused text box.
enum class TextKey { Backspace, Return };

class InputSink {
public:
    virtual ~InputSink() = default;
    // One touch with a stable id at (x, y) in window pixels, origin top-left like a mouse.
    virtual void touch(TouchPhase phase, int id, float x, float y) = 0;
    virtual void key(HostKey key) = 0;
    // Typed text (UTF-8) for the focused edit box; ignored when none has the focus.
    virtual void text(const char* utf8) { (void)utf8; }
    // An editing key; answers false when no edit box took it, so it may serve as a plain key.
    virtual bool textKey(TextKey key) {
        (void)key;
        return false;
    }
};

}  // namespace host
