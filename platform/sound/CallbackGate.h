// Lets the main thread close a stream's callbacks so that none runs after the close returns.
#pragma once

#include <atomic>
#include <thread>

namespace FMOD {

class CallbackGate {
public:
    // Mixing thread: true when a callback may run now; pair it with leave().
    bool enter() {
        inside_.store(true);
        if (!closed_.load()) return true;
        inside_.store(false);
        return false;
    }

    // Mixing thread: the callback returned.
    void leave() { inside_.store(false); }

    // Main thread: refuses further callbacks and waits for a running one to return.
    void close() {
        closed_.store(true);
        while (inside_.load()) std::this_thread::yield();
    }

private:
    // Both sides store their flag before reading the other's (sequentially consistent), so either the
    // mixer sees the close or the main thread sees the callback running.
    std::atomic<bool> closed_{false};  // set once by close()
    std::atomic<bool> inside_{false};  // a callback is running
};

}  // namespace FMOD
