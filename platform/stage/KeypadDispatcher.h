// The back and menu keys and the handlers that receive them.
#pragma once

#include <vector>

#include "Ref.h"

namespace stage {

enum class KeypadKey { Back, Menu };

// Receiver of the back and menu keys.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    // The back key (Esc on the desktop).
    virtual void keyBackClicked() {}
    // The menu key (F1 on the desktop).
    virtual void keyMenuClicked() {}
};

// Delivers each key to every registered delegate in registration order (the game lets each layer
// decide what the key means to it). A delegate that is a Ref is retained while registered.
// Delegates may be added or removed from inside a callback: a removed one is not called, an added
// one waits for the next key.
class KeypadDispatcher {
public:
    // Registers delegate once; a second call changes nothing.
    void addDelegate(KeypadDelegate* delegate);
    // Unregisters delegate; unknown ones are ignored.
    void removeDelegate(KeypadDelegate* delegate);
    // Unregisters every delegate.
    void removeAllDelegates();
    // Calls keyBackClicked or keyMenuClicked on the delegates; false when none is registered.
    bool dispatchKeypad(KeypadKey key);

private:
    // One registered delegate.
    struct Entry {
        KeypadDelegate* delegate = nullptr;  // receiver
        RefPtr<Ref> ref;                     // the delegate as a Ref, or null
    };

    bool isRegistered(KeypadDelegate* delegate) const;

    std::vector<Entry> delegates_;  // in registration order
};

}  // namespace stage
