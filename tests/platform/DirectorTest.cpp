// The director: frame order, deltas from the clock, stop/start, scene switching, end and reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventLog.h"
#include "stage/Action.h"
#include "stage/Director.h"
#include "stage/EglGLView.h"
#include "stage/NullGLView.h"
#include "stage/Scene.h"
#include "stage/Scheduler.h"

using stage::Director;
using stage::Node;
using stage::RefPtr;
using stage::Scene;

namespace {

// The same list the log scenes write to, so their events and those of the classes below end up in
// one order.
std::vector<std::string>& events = eventLog();

// An endless action that logs each step.
class LogAction : public stage::Action {
public:
    LogAction() = default;
    // Never finishes by itself, so it is stepped until its target goes away or stops it.
    bool isDone() const override { return false; }
    void step(float) override { events.push_back("action"); }
};

// A Ref that logs when the pool lets go of it.
class PoolProbe : public stage::Ref {
public:
    PoolProbe() = default;
    ~PoolProbe() override { events.push_back("drain"); }
};

// A node that logs its update and leaves a probe in the pool.
class Updater : public Node {
public:
    Updater() = default;
    // Hands the probe's one reference to the pool. The probe therefore dies at the next drain, and
    // its log entry marks that moment within the frame.
    void update(float) override {
        events.push_back("update");
        (new PoolProbe())->autorelease();
    }
};

class DirectorTest : public ::testing::Test {
protected:
    // Clears after the reset, because resetting may destroy a scene that logs its own end.
    void SetUp() override {
        director->reset();
        events.clear();
    }
    void TearDown() override { director->reset(); }
    // Starts a scene and lets it land.
    LogScene* start(const std::string& name) {
        LogScene* scene = LogScene::create(name);
        director->runWithScene(scene);
        director->stepFrame(0);
        events.clear();
        return scene;
    }
    // Counts update, timer and action runs of a node on the running scene.
    void addCounters(int& updates, int& timers, int& actions) {
        struct Counter : Node {
            int* updates = nullptr;
            void update(float) override { ++*updates; }
        };
        auto* node = stage::createAutoreleased<Counter>();
        node->updates = &updates;
        director->getRunningScene()->addChild(node);
        node->scheduleUpdate();
        // An interval of 0 fires on each frame after the first, which merely arms the timer.
        // Timers thus lag one behind updates and actions.
        node->schedule([&timers](float) { ++timers; }, 0, "t");
        struct CountAction : stage::Action {
            int* steps = nullptr;
            bool isDone() const override { return false; }
            void step(float) override { ++*steps; }
        };
        auto* action = new CountAction();
        action->steps = &actions;
        node->runAction(action);
        // Gives up the reference from new; the running action is held by the action manager from
        // here on.
        action->release();
    }

    Director* director = Director::shared();
};

// Per frame: actions, updates, timers, the scene switch, drawing, then the pool drain.
TEST_F(DirectorTest, FrameOrder) {
    stage::EglGLView view(64, 64);
    // The draw entries need a real GL context, so the test is skipped where none can be made.
    if (!view.isValid()) GTEST_SKIP() << "no EGL";
    view.makeCurrent();
    director->setOpenGLView(&view);
    LogScene* a = LogScene::create("A");
    auto* node = stage::createAutoreleased<Updater>();
    a->addChild(node);
    node->scheduleUpdate();
    node->schedule(
        [](float) {
            events.push_back("timer");
            Director::shared()->replaceScene(LogScene::create("B"));
        },
        0, "t");
    auto* action = new LogAction();
    node->runAction(action);
    action->release();
    director->runWithScene(a);
    for (const char* frame : {"1", "2", "3"}) {
        events.push_back(frame);
        director->stepFrame(0.1f);
    }
    // In frame 1 the scene lands after the update phase, so it is drawn but not updated. Frame 2
    // arms the timer. In frame 3 the timer asks for B, and since the switch comes after the
    // timers, A is gone and B drawn within that same frame. The probe left by A's update outlives
    // A until the drain.
    EXPECT_EQ(events, (std::vector<std::string>{"1",       "enter A",  "finish A", "draw A",           //
                                                "2",       "action",   "update",   "draw A", "drain",  //
                                                "3",       "action",   "update",   "timer",  "leaving A",
                                                "exit A",  "~A",  //
                                                "enter B", "finish B", "draw B",   "drain"}));
    EXPECT_EQ(director->getTotalFrames(), 3u);
}

TEST_F(DirectorTest, MainLoopMeasuresUncappedDeltasWithTheClock) {
    // One reading for each of the six main loops. The differences are exact in binary, so the
    // deltas can be compared without a tolerance.
    std::vector<double> times = {10.0, 10.25, 15.25, 15.5, 20.0, 20.5};
    size_t next = 0;
    // The loops give 0 for the first reading, then 0.25 and an uncut 5. The loop at 15.5 runs
    // while stopped and still measures 0.25. After the restart the reading of 20 becomes a new
    // base with delta 0, not 4.5, and 20.5 gives 0.5.
    director->setClock([&] { return times[next++]; });
    std::vector<float> deltas;
    for (int i = 0; i < 3; ++i) {
        director->mainLoop();
        deltas.push_back(director->getDeltaTime());
    }
    director->stopAnimation();
    director->mainLoop();
    deltas.push_back(director->getDeltaTime());
    director->startAnimation();  // the stopped time doesn't arrive as one step
    director->mainLoop();
    deltas.push_back(director->getDeltaTime());
    director->mainLoop();
    deltas.push_back(director->getDeltaTime());
    EXPECT_EQ(deltas, (std::vector<float>{0, 0.25f, 5.0f, 0.25f, 0, 0.5f}));
    // The stopped loop counts as a frame too.
    EXPECT_EQ(director->getTotalFrames(), 6u);
}

TEST_F(DirectorTest, StoppedAnimationFreezesUpdatesTimersAndActions) {
    start("A");
    int updates = 0, timers = 0, actions = 0;
    addCounters(updates, timers, actions);
    director->stepFrame(0.1f);  // the timer arms
    director->stopAnimation();
    EXPECT_FALSE(director->isAnimating());
    // Two stopped frames must leave all counts as they are, and must not disarm the timer: it
    // fires on the first frame after the restart.
    director->stepFrame(0.1f);
    director->stepFrame(0.1f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(timers, 0);
    EXPECT_EQ(actions, 1);
    director->startAnimation();
    director->stepFrame(0.1f);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(timers, 1);
    EXPECT_EQ(actions, 2);
}

// A switch lands on the next frame; of several requests in one frame the last wins, and
// asking for the running scene changes nothing.
TEST_F(DirectorTest, SceneSwitchLandsOnTheNextFrame) {
    LogScene* a = start("A");
    director->replaceScene(LogScene::create("B"));
    director->replaceScene(LogScene::create("C"));
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_TRUE(events.empty());
    director->stepFrame(0.1f);
    // B was replaced before the frame began, so it is destroyed without ever entering. It goes
    // last, when the pool drains, while A goes as soon as it has left.
    EXPECT_EQ(events, (std::vector<std::string>{"leaving A", "exit A", "~A", "enter C", "finish C", "~B"}));
    Scene* c = director->getRunningScene();

    events.clear();
    // Both requests must be ignored. Otherwise the scene would leave and enter again, or the
    // director would be left with none.
    director->replaceScene(c);
    director->replaceScene(nullptr);
    director->stepFrame(0.1f);
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_TRUE(events.empty());
}

TEST_F(DirectorTest, EndExitsTheSceneAndRunsNothingMore) {
    start("A");
    int updates = 0, timers = 0, actions = 0;
    addCounters(updates, timers, actions);
    // Sets the ended state at once, but the scene is torn down by the next frame. That frame runs
    // no updates, timers or actions any more, hence the sum of 0; the counts can't be negative, so
    // one check covers all three.
    director->end();
    EXPECT_TRUE(director->isEnded());
    director->stepFrame(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"leaving A", "exit A", "~A"}));
    EXPECT_EQ(director->getRunningScene(), nullptr);
    director->stepFrame(0.1f);
    EXPECT_EQ(updates + timers + actions, 0);
}

TEST_F(DirectorTest, ResetLeavesAFreshDirector) {
    stage::NullGLView view(320, 480);
    director->setOpenGLView(&view);
    EXPECT_EQ(director->getWinSize(), stage::Size(320, 480));
    start("A");
    int updates = 0, timers = 0, actions = 0;
    addCounters(updates, timers, actions);
    // Piles up state for the reset to undo: a scene waiting to land, a stopped animation and a
    // requested end, beside the view and the running scene.
    director->replaceScene(LogScene::create("pending"));
    director->stopAnimation();
    director->end();

    director->reset();
    // The teardown happens inside reset, without a frame. The waiting scene is dropped without
    // having entered.
    EXPECT_EQ(events, (std::vector<std::string>{"leaving A", "exit A", "~A", "~pending"}));
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    // Without a view the size falls back to 480 by 800 instead of keeping the view's 320 by 480.
    EXPECT_EQ(director->getWinSize(), stage::Size(480, 800));
    EXPECT_TRUE(director->isAnimating());
    EXPECT_FALSE(director->isEnded());
    EXPECT_EQ(director->getTotalFrames(), 0u);

    start("B");
    // Uses the same counters again on purpose. They are still 0, as no frame ran with the first
    // node, so a leftover from scene A would push the counts below past 2 and 1.
    addCounters(updates, timers, actions);
    director->stepFrame(0.1f);
    director->stepFrame(0.1f);
    EXPECT_EQ(director->getRunningScene()->getChildrenCount(), 1u);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(timers, 1);
}

}  // namespace
