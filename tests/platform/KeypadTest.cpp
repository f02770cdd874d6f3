// The back and menu keys: every registered delegate in registration order, changes from inside a
// callback, a delegate released from its own callback.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "stage/KeypadDispatcher.h"

using namespace stage;

namespace {

using Log = std::vector<std::string>;

// Logs "name back" or "name menu" and then runs `then`.
class KeyRecorder : public KeypadDelegate {
public:
    KeyRecorder(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    std::function<void()> then;  // extra work after logging

    void keyBackClicked() override { record("back"); }
    void keyMenuClicked() override { record("menu"); }

private:
    void record(const char* key) {
        log_.push_back(name_ + " " + key);
        if (then) then();
    }

    std::string name_;  // prefix of its log lines
    Log& log_;          // shared log
};

// A recorder that is an engine object and reports its destruction.
class RefKeyRecorder : public Ref, public KeyRecorder {
public:
    RefKeyRecorder(Log& log, bool* dead) : KeyRecorder("R", log), dead_(dead) {}
    ~RefKeyRecorder() override { *dead_ = true; }

private:
    bool* dead_;  // set when destroyed
};

TEST(KeypadTest, KeysReachEveryDelegateInRegistrationOrder) {
    Log log;
    KeypadDispatcher dispatcher;
    EXPECT_FALSE(dispatcher.dispatchKeypad(KeypadKey::Back));
    KeyRecorder a("A", log), b("B", log);
    dispatcher.addDelegate(&a);
    dispatcher.addDelegate(&b);
    dispatcher.addDelegate(&a);  // once only
    EXPECT_TRUE(dispatcher.dispatchKeypad(KeypadKey::Back));
    dispatcher.dispatchKeypad(KeypadKey::Menu);
    dispatcher.removeDelegate(&a);
    dispatcher.dispatchKeypad(KeypadKey::Back);
    EXPECT_EQ(log, (Log{"A back", "B back", "A menu", "B menu", "B back"}));
}

TEST(KeypadTest, ChangesFromACallbackApplyToLaterDelegatesAndKeys) {
    Log log;
    KeypadDispatcher dispatcher;
    KeyRecorder a("A", log), b("B", log), c("C", log);
    dispatcher.addDelegate(&a);
    dispatcher.addDelegate(&b);
    a.then = [&] {
        dispatcher.removeDelegate(&b);
        dispatcher.addDelegate(&c);
        a.then = nullptr;
    };
    dispatcher.dispatchKeypad(KeypadKey::Back);
    dispatcher.dispatchKeypad(KeypadKey::Back);
    EXPECT_EQ(log, (Log{"A back", "A back", "C back"}));
}

TEST(KeypadTest, ARefDelegateMayReleaseItselfFromItsOwnCallback) {
    Log log;
    bool dead = false;
    KeypadDispatcher dispatcher;
    auto* self = new RefKeyRecorder(log, &dead);
    KeyRecorder after("B", log);
    dispatcher.addDelegate(self);
    dispatcher.addDelegate(&after);
    self->then = [&] {
        dispatcher.removeDelegate(self);
        self->release();
        EXPECT_FALSE(dead);
    };
    dispatcher.dispatchKeypad(KeypadKey::Menu);
    EXPECT_TRUE(dead);
    EXPECT_EQ(log, (Log{"R menu", "B menu"}));
}

}  // namespace
