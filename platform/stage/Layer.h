// A window-sized node that can receive touches and the back and menu keys.
#pragma once

#include "KeypadDispatcher.h"
#include "Node.h"
#include "TouchDelegate.h"

namespace stage {

// Placed by its origin; content size is the window size. A touch-enabled layer registers with
// the touch dispatcher in onEnter, before its children enter (so at equal priority they, being
// registered later, get touches first), and unregisters in onExit. Keys work the same way.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    // An empty window-sized layer, touches and keys off.
    static Layer* create();
    bool init() override;
    // Registers for touches and keys as enabled, then enters with the children.
    void onEnter() override;
    // Unregisters, then exits with the children.
    void onExit() override;

    // Enables or disables touches; takes effect at once while the layer is running.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Registers this layer as a handler. Default: a standard (multi-touch) handler at priority 0;
    // override to register a targeted handler with its own priority and swallowing.
    virtual void registerWithTouchDispatcher();
    // Enables or disables the back and menu keys; takes effect at once while running.
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

protected:
    Layer() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    bool touchEnabled_ = false;   // registered with the touch dispatcher while running
    bool keypadEnabled_ = false;  // registered with the keypad dispatcher while running
};

}  // namespace stage
