// Touch dispatch: order of targeted and standard handlers, claims, swallowing, several fingers,
// handlers changing (or dying) inside their own callbacks, and dispatch switched off.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/Touch.h"
#include "stage/TouchDelegate.h"
#include "stage/TouchDispatcher.h"

using namespace stage;

namespace {

using Log = std::vector<std::string>;

// A handler that logs every callback as "name phase id" and claims what `claim` accepts.
class Recorder : public TouchDelegate {
public:
    // The log is kept by reference so that several recorders can interleave their lines in one
    // list; it must outlive them.
    Recorder(std::string name, Log& log) : name_(std::move(name)), log_(log) {}

    std::function<bool(Touch*)> claim = [](Touch*) { return true; };  // answer to began
    std::function<void(Touch*)> onEnded;                              // extra work on ended

    bool onTouchBegan(Touch* t) override {
        // Recorded before the claim is decided, so a refused touch still leaves a "began" line.
        record("began", t);
        return claim(t);
    }
    void onTouchMoved(Touch* t) override { record("moved", t); }
    void onTouchEnded(Touch* t) override {
        record("ended", t);
        if (onEnded) onEnded(t);
    }
    void onTouchCancelled(Touch* t) override { record("cancelled", t); }
    void onTouchesBegan(const std::vector<Touch*>& ts) override { recordAll("Began", ts); }
    void onTouchesMoved(const std::vector<Touch*>& ts) override { recordAll("Moved", ts); }
    void onTouchesEnded(const std::vector<Touch*>& ts) override { recordAll("Ended", ts); }
    void onTouchesCancelled(const std::vector<Touch*>& ts) override { recordAll("Cancelled", ts); }

private:
    void record(const char* phase, Touch* t) {
        log_.push_back(name_ + " " + phase + " " + std::to_string(t->getID()));
    }
    // One line per call, whatever the number of touches. Ids are joined without a separator:
    // touches 1 and 2 in one call would read [12], so the [1] and [2] in the tests show separate
    // deliveries.
    void recordAll(const char* phase, const std::vector<Touch*>& ts) {
        std::string line = name_ + " " + phase + " [";
        for (Touch* t : ts) line += std::to_string(t->getID());
        log_.push_back(line + "]");
    }

    std::string name_;  // prefix of its log lines
    Log& log_;          // shared log
};

// A recorder that is also an engine object and reports its destruction.
class RefRecorder : public Ref, public Recorder {
public:
    // The flag belongs to the caller and is written by the destructor, so it must outlive the
    // recorder.
    RefRecorder(std::string name, Log& log, bool* dead) : Recorder(std::move(name), log), dead_(dead) {}
    ~RefRecorder() override { *dead_ = true; }

private:
    bool* dead_;  // set when destroyed
};

// One handler to register: targeted or standard, priority, swallowing, whether it claims.
struct Registration {
    const char* name;
    bool targeted;
    int priority;
    // Read for targeted handlers only; tap ignores it for standard ones.
    bool swallows;
    bool claims;
};

// A tap (began, moved, ended) of touch 1 over the registrations, in order; returns the log.
Log tap(const std::vector<Registration>& registrations) {
    Log log;
    TouchDispatcher dispatcher;
    // Held by pointer so that a recorder's address, which the dispatcher is given, stays the same
    // while the vector grows.
    std::vector<std::unique_ptr<Recorder>> recorders;
    for (const Registration& r : registrations) {
        recorders.push_back(std::make_unique<Recorder>(r.name, log));
        // Copied into a local so the lambda holds its own value rather than a reference to the
        // registration.
        bool claims = r.claims;
        recorders.back()->claim = [claims](Touch*) { return claims; };
        if (r.targeted) {
            dispatcher.addTargetedDelegate(recorders.back().get(), r.priority, r.swallows);
        } else {
            dispatcher.addStandardDelegate(recorders.back().get(), r.priority);
        }
    }
    dispatcher.touchesBegan(1, 10, 10);
    dispatcher.touchesMoved(1, 12, 10);
    dispatcher.touchesEnded(1, 12, 10);
    return log;
}

// A dispatcher and the log its recorders write.
class TouchTest : public ::testing::Test {
protected:
    Log log;                     // what the recorders heard
    TouchDispatcher dispatcher;  // under test
};

TEST_F(TouchTest, HandlersRunByKindPriorityAndRecencyAndOnlyClaimersFollowATouch) {
    struct Case {
        const char* name;
        std::vector<Registration> registrations;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"targeted before standard, whatever the priority",
         {{"S", false, -100, false, false}, {"T", true, 100, false, true}},
         {"T began 1", "S Began [1]", "T moved 1", "S Moved [1]", "T ended 1", "S Ended [1]"}},
        {"lower priority value first",
         {{"A", true, 5, false, true}, {"B", true, -5, false, true}, {"C", true, 0, false, true}},
         {"B began 1", "C began 1", "A began 1", "B moved 1", "C moved 1", "A moved 1", "B ended 1",
          "C ended 1", "A ended 1"}},
        {"equal priority: the most recently registered first",
         {{"A", true, 0, false, true},
          {"B", true, 0, false, true},
          {"S1", false, 0, false, false},
          {"S2", false, 0, false, false}},
         {"B began 1", "A began 1", "S2 Began [1]", "S1 Began [1]", "B moved 1", "A moved 1", "S2 Moved [1]",
          "S1 Moved [1]", "B ended 1", "A ended 1", "S2 Ended [1]", "S1 Ended [1]"}},
        {"a swallowing claimer hides the touch from everything after it",
         {{"S", false, 0, false, false}, {"A", true, 0, false, true}, {"B", true, 0, true, true}},
         {"B began 1", "B moved 1", "B ended 1"}},
        {"swallowing only applies to claimed touches",
         {{"A", true, 0, false, true}, {"B", true, 0, true, false}},
         {"B began 1", "A began 1", "A moved 1", "A ended 1"}},
        {"a handler that does not claim hears only the began",
         {{"A", true, 0, false, false}, {"S", false, 0, false, false}},
         {"A began 1", "S Began [1]", "S Moved [1]", "S Ended [1]"}},
    };
    // Each case gets a new dispatcher and log from tap, so no claim or registration carries over.
    // Comparing whole logs checks order and absence as well as content: where B swallows but
    // refuses, A's three lines must appear and B's must stop after its began.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tap(c.registrations), c.expected);
    }
}

TEST_F(TouchTest, FingersAreTrackedByIdAndDeliveredOneAtATime) {
    Recorder left("L", log), all("S", log);
    // Splits the fingers by position: touch 1 at x = 10 is claimed, touch 2 at x = 300 is refused.
    // L therefore logs "began 2" but nothing later for that finger, while the standard handler
    // hears both.
    left.claim = [](Touch* t) { return t->getLocation().x < 100; };
    dispatcher.addTargetedDelegate(&left, 0, false);
    dispatcher.addStandardDelegate(&all, 0);
    Touch* seen = nullptr;
    left.onEnded = [&](Touch* t) {
        // Touch 1 began at (10, 10), moved to (20, 15) and ends at (25, 5). The start stays fixed,
        // the previous point is the last move, and the delta is 25 - 20 = 5 and 5 - 15 = -10.
        // Finger 2's moves in between must not disturb these.
        EXPECT_EQ(t->getStartLocation(), Vec2(10, 10));
        EXPECT_EQ(t->getPreviousLocation(), Vec2(20, 15));
        EXPECT_EQ(t->getLocation(), Vec2(25, 5));
        EXPECT_EQ(t->getDelta(), Vec2(5, -10));
        seen = t;
    };
    dispatcher.touchesBegan(1, 10, 10);
    dispatcher.touchesBegan(2, 300, 10);
    dispatcher.touchesMoved(2, 310, 10);
    dispatcher.touchesMoved(1, 20, 15);
    dispatcher.touchesEnded(2, 310, 10);
    dispatcher.touchesEnded(1, 25, 5);
    dispatcher.touchesMoved(1, 30, 5);  // unknown now: ignored
    // An id that never began is ignored in the same way as one that has already ended.
    dispatcher.touchesEnded(7, 0, 0);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(log, (Log{"L began 1", "S Began [1]", "L began 2", "S Began [2]", "S Moved [2]", "L moved 1",
                        "S Moved [1]", "S Ended [2]", "L ended 1", "S Ended [1]"}));
}

TEST_F(TouchTest, HandlersChangedDuringDispatchTakeEffectSafely) {
    Recorder a("A", log), b("B", log), late("N", log);
    // Equal priorities run the latest registration first, so B has to be added before A for A to
    // change the list while B is still waiting.
    dispatcher.addTargetedDelegate(&b, 0, false);
    dispatcher.addTargetedDelegate(&a, 0, false);  // A runs first
    a.claim = [&](Touch* t) {
        // The changes are made for touch 1 alone; running them again on touch 2 would register N a
        // second time.
        if (t->getID() == 1) {
            dispatcher.removeDelegate(&b);                      // B is next in line: skipped
            dispatcher.addTargetedDelegate(&late, -10, false);  // ahead of A, but from the next touch
        }
        return true;
    };
    dispatcher.touchesBegan(1, 0, 0);
    dispatcher.touchesEnded(1, 0, 0);
    dispatcher.touchesBegan(2, 0, 0);
    // Set after touch 2 began, so the first end leaves the handlers in place. N runs ahead of A at
    // priority -10 and has already heard "ended 2" when A removes everyone; touch 3 then finds no
    // handler and logs nothing.
    a.onEnded = [&](Touch*) { dispatcher.removeAllDelegates(); };
    dispatcher.touchesEnded(2, 0, 0);
    dispatcher.touchesBegan(3, 0, 0);
    EXPECT_EQ(log, (Log{"A began 1", "A ended 1", "N began 2", "A began 2", "N ended 2", "A ended 2"}));
}

TEST_F(TouchTest, AHandlerRemovedMidTouchNeverHearsItsEnd) {
    Recorder a("A", log);
    dispatcher.addTargetedDelegate(&a, 0, true);
    dispatcher.touchesBegan(1, 0, 0);
    dispatcher.removeDelegate(&a);
    // A claim belongs to the registration, not to the object. Adding the same handler again starts
    // without claims, so the move and the end of touch 1 leave no line.
    dispatcher.addTargetedDelegate(&a, 0, true);  // back again, but without the old claim
    dispatcher.touchesMoved(1, 1, 1);
    dispatcher.touchesEnded(1, 1, 1);
    EXPECT_EQ(log, Log{"A began 1"});
}

TEST_F(TouchTest, ARefDelegateMayReleaseItselfFromItsOwnCallback) {
    bool dead = false;
    // Created with one reference, owned by the test; registering adds the dispatcher's, which
    // makes the two checked below.
    auto* self = new RefRecorder("R", log, &dead);
    Recorder after("B", log);
    // Added first so that it runs after R. Its "ended 1" line shows that dispatch carries on past
    // a handler that has gone away.
    dispatcher.addTargetedDelegate(&after, 0, false);
    dispatcher.addTargetedDelegate(self, 0, false);
    EXPECT_EQ(self->referenceCount(), 2u);  // retained while registered
    self->onEnded = [&](Touch*) {
        // Both references are given up while this lambda is running, and the lambda is stored
        // inside the object itself. The dispatcher must hold the object until the callback
        // returns, or the captures used on the next lines would be destroyed with it.
        dispatcher.removeDelegate(self);
        self->release();  // the owner's reference: the object lives until the callback returns
        EXPECT_FALSE(dead);
        log.push_back("still here");
    };
    dispatcher.touchesBegan(1, 0, 0);
    dispatcher.touchesEnded(1, 0, 0);
    // The temporary hold must also end: by the time touchesEnded returns, the object has been
    // destroyed.
    EXPECT_TRUE(dead);
    EXPECT_EQ(log, (Log{"R began 1", "B began 1", "R ended 1", "still here", "B ended 1"}));
}

TEST_F(TouchTest, DispatchSwitchedOffIgnoresTouchesAndForgetsThoseThatEndMeanwhile) {
    Recorder a("A", log);
    dispatcher.addTargetedDelegate(&a, 0, false);
    dispatcher.touchesBegan(1, 0, 0);
    dispatcher.setDispatchEvents(false);
    EXPECT_FALSE(dispatcher.isDispatchEvents());
    // Neither this move nor the end is reported to A, although A claimed the touch. The end still
    // has to be noted internally, so that id 1 is free when dispatch comes back on.
    dispatcher.touchesMoved(1, 1, 1);
    dispatcher.touchesEnded(1, 1, 1);
    dispatcher.touchesBegan(2, 0, 0);
    dispatcher.setDispatchEvents(true);
    dispatcher.touchesEnded(2, 0, 0);  // began while off: unknown
    // A now refuses, so an "ended 1" line could come only from a claim left over from the first
    // touch. The expected log has two began lines and no end.
    a.claim = [](Touch*) { return false; };
    dispatcher.touchesBegan(1, 5, 5);  // the old claim on id 1 is gone
    dispatcher.touchesEnded(1, 5, 5);
    EXPECT_EQ(log, (Log{"A began 1", "A began 1"}));
}

TEST_F(TouchTest, ABeganForAFingerStillDownCancelsTheStaleTouch) {
    Recorder a("A", log);
    dispatcher.addTargetedDelegate(&a, 0, false);
    dispatcher.touchesBegan(1, 0, 0);
    // The same id begins again without an end, as when an end event was lost. A first gets a
    // cancel for the old touch and then a new began, so each began is paired with one cancel or
    // end.
    dispatcher.touchesBegan(1, 9, 9);
    dispatcher.touchesEnded(1, 9, 9);
    EXPECT_EQ(log, (Log{"A began 1", "A cancelled 1", "A began 1", "A ended 1"}));
}

}  // namespace
