// The keypad dispatcher.
#include "KeypadDispatcher.h"

#include <algorithm>

namespace stage {

bool KeypadDispatcher::isRegistered(KeypadDelegate* delegate) const {
    return std::any_of(delegates_.begin(), delegates_.end(),
                       [delegate](const Entry& e) { return e.delegate == delegate; });
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate || isRegistered(delegate)) return;
    delegates_.push_back({delegate, dynamic_cast<Ref*>(delegate)});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    auto it = std::find_if(delegates_.begin(), delegates_.end(),
                           [delegate](const Entry& e) { return e.delegate == delegate; });
    if (it == delegates_.end()) return;
    // Out of the list before the reference goes: a destructor may call back in.
    Entry entry = std::move(*it);
    delegates_.erase(it);
}

void KeypadDispatcher::removeAllDelegates() {
    std::vector<Entry> old;
    old.swap(delegates_);
}

bool KeypadDispatcher::dispatchKeypad(KeypadKey key) {
    if (delegates_.empty()) return false;
    std::vector<Entry> snapshot = delegates_;  // holds every Ref until the loop ends
    for (const Entry& entry : snapshot) {
        if (!isRegistered(entry.delegate)) continue;
        if (key == KeypadKey::Back) entry.delegate->keyBackClicked();
        if (key == KeypadKey::Menu) entry.delegate->keyMenuClicked();
    }
    return true;
}

}  // namespace stage
