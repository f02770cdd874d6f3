// The scheduler: per-frame updates by priority, interval timers, one-shots, changes while ticking.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "stage/Director.h"
#include "stage/Node.h"
#include "stage/Scheduler.h"

using stage::Director;
using stage::Node;
using stage::RefPtr;
using stage::Scheduler;

namespace {

std::vector<std::string> events;  // what ran, in order

// A node whose update logs its name and then runs an optional hook.
class Ticker : public Node {
public:
    static Ticker* create(std::string name) {
        auto* ticker = stage::createAutoreleased<Ticker>();
        ticker->name_ = std::move(name);
        return ticker;
    }
    void update(float) override {
        events.push_back(name_);
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;  // runs after logging

private:
    std::string name_;  // what it logs
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    void TearDown() override { Director::shared()->reset(); }
    // A node on stage (so its timers aren't paused) that only the test holds.
    RefPtr<Ticker> makeTicker(const std::string& name) {
        RefPtr<Ticker> ticker(Ticker::create(name));
        stage::AutoreleasePool::shared().drain();
        ticker->onEnter();
        return ticker;
    }
    void tick(float dt) { scheduler->update(dt); }

    Scheduler* scheduler = Director::shared()->getScheduler();
};

// A timer's first tick only arms it; then it fires at most once a tick, with the time since it
// last ran, as soon as that reaches the interval (or the delay, for the first run).
TEST_F(SchedulerTest, TimersArmThenFireWithTheAccumulatedTime) {
    struct Case {
        const char* name;
        float interval;
        int repeat;  // -1 forever
        float delay;
        std::vector<float> dts;
        std::vector<std::pair<int, float>> fired;  // (tick index, time passed to the callback)
    };
    const std::vector<Case> cases = {
        {"interval 0 runs every tick with its dt", 0, -1, 0, {0.25f, 0.125f, 0.5f}, {{1, 0.125f}, {2, 0.5f}}},
        {"accumulates up to the interval",
         0.5f,
         -1,
         0,
         {0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
         {{2, 0.5f}, {4, 0.5f}}},
        {"a long tick fires once, no catch-up", 0.25f, -1, 0, {0.125f, 1.0f, 0.25f}, {{1, 1.0f}, {2, 0.25f}}},
        {"the arming tick's time doesn't count", 0.5f, -1, 0, {10.0f, 0.25f, 0.25f}, {{2, 0.5f}}},
        {"delay before the first run, then the interval",
         0.5f,
         -1,
         1.0f,
         {0.25f, 0.5f, 0.5f, 0.25f, 0.25f},
         {{2, 1.0f}, {4, 0.5f}}},
        {"repeat 2 runs three times",
         0,
         2,
         0,
         {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
         {{1, 0.25f}, {2, 0.25f}, {3, 0.25f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Ticker> node = makeTicker("n");
        std::vector<std::pair<int, float>> fired;
        int tickIndex = 0;
        node->schedule([&](float dt) { fired.emplace_back(tickIndex, dt); }, c.interval, c.repeat, c.delay,
                       "t");
        for (; tickIndex < int(c.dts.size()); ++tickIndex) tick(c.dts[tickIndex]);
        EXPECT_EQ(fired, c.fired);
        EXPECT_EQ(node->isScheduled("t"), c.repeat < 0);
    }
}

TEST_F(SchedulerTest, OneShotsFireOnceAfterTheirDelay) {
    struct Case {
        float delay;
        std::vector<std::pair<int, float>> fired;
    };
    for (const Case& c : std::vector<Case>{{0, {{1, 0.25f}}}, {0.5f, {{2, 0.5f}}}, {0.6f, {{3, 0.75f}}}}) {
        SCOPED_TRACE(c.delay);
        RefPtr<Ticker> node = makeTicker("n");
        std::vector<std::pair<int, float>> fired;
        int tickIndex = 0;
        node->scheduleOnce([&](float dt) { fired.emplace_back(tickIndex, dt); }, c.delay, "once");
        for (; tickIndex < 6; ++tickIndex) tick(0.25f);
        EXPECT_EQ(fired, c.fired);
        EXPECT_FALSE(node->isScheduled("once"));
    }
}

// A one-shot that schedules itself again from its own callback keeps running.
TEST_F(SchedulerTest, OneShotMayRescheduleItselfFromItsCallback) {
    RefPtr<Ticker> node = makeTicker("n");
    int runs = 0;
    std::function<void(float)> again = [&](float) {
        ++runs;
        node->scheduleOnce(again, 0, "again");
    };
    node->scheduleOnce(again, 0, "again");
    for (int i = 0; i < 5; ++i) tick(0.25f);
    // Ticks 1 and 3 fire; each new one-shot spends the following tick arming.
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(node->isScheduled("again"));
}

TEST_F(SchedulerTest, SchedulingAKeyAgainOnlyChangesTheInterval) {
    RefPtr<Ticker> node = makeTicker("n");
    std::vector<std::string> fired;
    node->schedule([&](float) { fired.push_back("first"); }, 1.0f, "t");
    node->schedule([&](float) { fired.push_back("second"); }, 0.25f, "t");
    for (int i = 0; i < 3; ++i) tick(0.25f);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "first"}));
    node->unschedule("t");
    EXPECT_FALSE(node->isScheduled("t"));
}

// Updates run by priority (ties in the order scheduled), non-node functions among them, then timers.
TEST_F(SchedulerTest, UpdatesRunByPriorityThenTimers) {
    RefPtr<Ticker> a = makeTicker("a+1"), b = makeTicker("b-1"), c = makeTicker("c+1"), d = makeTicker("d0");
    int owner = 0;
    d->schedule([](float) { events.push_back("timer"); }, 0, "t");
    a->scheduleUpdateWithPriority(1);
    b->scheduleUpdateWithPriority(-1);
    c->scheduleUpdateWithPriority(1);
    scheduler->scheduleUpdateFunction(
        &owner, [](float) { events.push_back("fn0"); }, 0);
    d->scheduleUpdate();
    tick(0.1f);
    events.clear();
    tick(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"b-1", "fn0", "d0", "a+1", "c+1", "timer"}));
    scheduler->unscheduleUpdateFunction(&owner);
}

// Entries removed during a tick don't run again in it; entries added during a tick start with the next.
TEST_F(SchedulerTest, ChangesDuringATickApplyAtOnceForRemovalsAndNextTickForAdditions) {
    RefPtr<Ticker> a = makeTicker("a"), b = makeTicker("b"), c = makeTicker("c");
    a->scheduleUpdate();
    b->scheduleUpdate();
    b->schedule([](float) { events.push_back("b.timer"); }, 0, "t");
    a->schedule([](float) { events.push_back("a.timer"); }, 0, "t");
    tick(0.1f);  // arms the timers
    events.clear();
    a->onUpdate = [&] {
        b->unscheduleUpdate();
        b->unschedule("t");
        c->scheduleUpdate();
        c->schedule([](float) { events.push_back("c.timer"); }, 0, "t");
        a->onUpdate = nullptr;
    };
    tick(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "a.timer"}));
    events.clear();
    tick(0.1f);  // c's timer arms now
    tick(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "c", "a.timer", "a", "c", "a.timer", "c.timer"}));
}

TEST_F(SchedulerTest, PausedTargetsNeitherTickNorAccumulate) {
    RefPtr<Ticker> node = makeTicker("update");
    std::vector<float> fired;
    node->scheduleUpdate();
    node->schedule([&](float dt) { fired.push_back(dt); }, 0.5f, "t");
    tick(0.25f);  // arms
    tick(0.25f);
    node->pauseSchedulerAndActions();
    tick(5.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"update", "update"}));
    EXPECT_TRUE(fired.empty());
    node->resumeSchedulerAndActions();
    tick(0.25f);
    EXPECT_EQ(fired, std::vector<float>{0.5f});
    EXPECT_EQ(events.size(), 3u);
}

// The scheduler holds the node while calling it, so a callback may drop the node's last reference.
TEST_F(SchedulerTest, CallbackMayReleaseItsOwnNode) {
    RefPtr<Node> parent(Node::create());
    parent->onEnter();
    Ticker* child = Ticker::create("child");
    parent->addChild(child);
    std::string tag = "still alive";
    child->schedule(
        [child, tag](float) {
            child->removeFromParent();
            events.push_back(tag + " " + std::to_string(child->referenceCount()));
        },
        0, "t");
    Ticker* updater = Ticker::create("updater");
    parent->addChild(updater);
    updater->scheduleUpdate();
    updater->onUpdate = [updater] { updater->removeFromParentAndCleanup(true); };
    stage::AutoreleasePool::shared().drain();
    tick(0.1f);  // arms the timer; updater goes
    tick(0.1f);  // child goes
    tick(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"updater", "still alive 1"}));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// A node that dies takes its update and timers with it.
TEST_F(SchedulerTest, DyingNodeUnschedulesItself) {
    {
        RefPtr<Ticker> node = makeTicker("update");
        node->scheduleUpdate();
        node->schedule([](float) { events.push_back("timer"); }, 0, "t");
        tick(0.1f);
    }
    tick(0.1f);
    tick(0.1f);
    EXPECT_EQ(events, std::vector<std::string>{"update"});
}

}  // namespace
