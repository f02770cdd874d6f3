// Actions: linear values and exact ends, sequences, spawns, repeats, callbacks that tear down their
// own target, tags, stopping mid-step, pausing off stage.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "stage/ActionManager.h"
#include "stage/Actions.h"
#include "stage/Director.h"
#include "stage/Scene.h"

using namespace stage;

namespace {

// A node that reports its destruction.
class Probe : public Node {
public:
    // The flag must outlive the probe, because the destructor writes through this pointer. With
    // the default null the probe dies without reporting.
    explicit Probe(bool* dead = nullptr) : dead_(dead) {}
    ~Probe() override {
        if (dead_) *dead_ = true;
    }

private:
    bool* dead_;  // set when destroyed
};

// A running scene and a node on it; frames are stepped by hand.
class ActionTest : public ::testing::Test {
protected:
    // The reset comes first so that nothing an earlier test left in the shared director carries
    // over. runWithScene merely queues the scene, so the zero-length frame is needed before nodes
    // count as on stage and their actions can run.
    void SetUp() override {
        Director::shared()->reset();
        scene = Scene::create();
        Director::shared()->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
        Director::shared()->stepFrame(0);  // the scene starts; node enters with it
    }
    void TearDown() override { Director::shared()->reset(); }

    static void frame(float dt) { Director::shared()->stepFrame(dt); }

    // Borrowed, like node below: the fixture takes no reference of its own, so both pointers hold
    // good until the scene is replaced or the director is reset.
    Scene* scene = nullptr;  // running scene
    Node* node = nullptr;    // child of scene
};

// One interval action: how to set the node up, the action, what to read, and the values a quarter
// of the way and at the end.
struct IntervalCase {
    const char* name;
    std::function<void(Node*)> setup;
    // A function rather than a ready action, so that the action is created just before it runs.
    // The table outlives many frames, and a frame's pool drain would let go of an action that
    // nothing had started yet.
    std::function<FiniteTimeAction*()> make;
    // Returns a list so that one, two or three components can go through the same comparison loop.
    std::function<std::vector<float>(Node*)> read;
    std::vector<float> quarter, end;
};

std::vector<float> position(Node* n) {
    return {n->getPosition().x, n->getPosition().y};
}
std::vector<float> scale(Node* n) {
    return {n->getScaleX(), n->getScaleY()};
}
std::vector<float> rotation(Node* n) {
    return {n->getRotation()};
}
// The opacity is a whole number, and a braced list of floats doesn't accept an integer variable
// without a cast. The color reader below casts for the same reason.
std::vector<float> opacity(Node* n) {
    return {float(n->getOpacity())};
}
std::vector<float> color(Node* n) {
    return {float(n->getColor().r), float(n->getColor().g), float(n->getColor().b)};
}

// Each action lasts 1 second and is stepped to 0.25, 0.55, 0.85 and 1.15. The first stop checks
// the straight line between start and end, the third that the action is still running, and the
// last that the overshoot is cut off at the end value.
TEST_F(ActionTest, IntervalActionsAreLinearAndEndExactlyAtTheirValue) {
    const std::vector<IntervalCase> cases = {
        {"MoveTo",
         [](Node* n) { n->setPosition(0.1f, 0.1f); },
         [] {
             // Starting from 0.1, a quarter of the way is 0.1 + 0.25 * 100.2 = 25.15. These
             // decimals have no exact float form, so adding the difference to the start could miss
             // the target by a rounding error; the exact check at the end catches that.
             return MoveTo::create(1, {100.3f, 50.7f});
         },
         position,
         {25.15f, 12.75f},
         {100.3f, 50.7f}},
        {"MoveBy",
         [](Node* n) { n->setPosition(5, 5); },
         [] {
             // The offset counts from where the node stands when the action starts: 5 + 0.25 * 10
             // = 7.5 and 5 - 0.25 * 20 = 0.
             return MoveBy::create(1, {10, -20});
         },
         position,
         {7.5f, 0},
         {15, -15}},
        {"ScaleTo", [](Node*) {}, [] { return ScaleTo::create(1, 3); }, scale, {1.5f, 1.5f}, {3, 3}},
        {"ScaleTo xy",
         [](Node*) {},
         [] { return ScaleTo::create(1, 2, 0.2f); },
         scale,
         {1.25f, 0.8f},
         {2, 0.2f}},
        {"ScaleBy",
         [](Node* n) { n->setScale(1.5f); },
         [] { return ScaleBy::create(1, 2); },
         scale,
         {1.875f, 1.875f},
         {3, 3}},
        {"RotateTo", [](Node*) {}, [] { return RotateTo::create(1, 90); }, rotation, {22.5f}, {90}},
        {"RotateTo the short way",
         [](Node* n) { n->setRotation(10); },
         [] { return RotateTo::create(1, 350); },
         rotation,
         {5},
         {350}},
        {"RotateBy",
         [](Node* n) { n->setRotation(30); },
         [] { return RotateBy::create(1, 720); },
         rotation,
         {210},
         {750}},
        {"FadeOut", [](Node*) {}, [] { return FadeOut::create(1); }, opacity, {191}, {0}},
        {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1); }, opacity, {64}, {255}},
        {"FadeTo",
         [](Node* n) { n->setOpacity(200); },
         [] { return FadeTo::create(1, 100); },
         opacity,
         {175},
         {100}},
        {"TintTo",
         [](Node*) {},
         [] { return TintTo::create(1, 0, 128, 255); },
         color,
         {191, 223, 255},
         {0, 128, 255}},
    };
    // Some rows pin down more than the slope. Fading in reaches 63.75 at a quarter and must read
    // 64, so opacity is rounded, not cut. Turning from 10 to 350 goes back 20 degrees, passing 5,
    // yet must end on 350 and not on -10. RotateBy keeps whole turns: 30 + 720 ends on 750.
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        scene->addChild(n);
        c.setup(n);
        n->runAction(c.make());
        frame(0.25f);
        std::vector<float> quarter = c.read(n);
        // Stops the test on a size mismatch, before the loop below could index past the shorter
        // list.
        ASSERT_EQ(quarter.size(), c.quarter.size());
        // In between, a small rounding error is fine; at the end the comparison is exact.
        for (size_t i = 0; i < quarter.size(); ++i) EXPECT_NEAR(quarter[i], c.quarter[i], 1e-4f);
        frame(0.3f);
        frame(0.3f);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        frame(0.3f);  // overshoots the end
        EXPECT_EQ(c.read(n), c.end);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        // Takes the finished node off the stage so that the next case starts with its own node
        // alone beside the fixture's.
        scene->removeChild(n);
    }
}

// A step of 0 seconds must be enough to finish. The move has to jump straight to its target
// without dividing by its zero duration, and an empty sequence counts as a valid action that is
// over at once.
TEST_F(ActionTest, ZeroDurationActionsCompleteOnTheirFirstStep) {
    node->runAction(MoveTo::create(0, {7, 8}));
    node->runAction(Sequence::create({}));
    node->runAction(DelayTime::create(0));
    frame(0);
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceRunsItsActionsInTurnAndCallsEachFunctionOnce) {
    std::vector<std::string> log;
    // The string is captured by copy because the parameter is gone when the callback runs; the log
    // is captured by reference so that all callbacks write to one list.
    auto note = [&](std::string s) { return CallFunc::create([&log, s] { log.push_back(s); }); };
    auto* sequence = Sequence::create({MoveBy::create(1, {10, 0}), note("a"), DelayTime::create(0.5f),
                                       note("b"), note("c"), MoveBy::create(0.5f, {0, 10})});
    // 1 + 0.5 + 0.5: function calls take no time.
    EXPECT_FLOAT_EQ(sequence->getDuration(), 2);
    node->runAction(sequence);
    frame(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(5, 0));
    EXPECT_TRUE(log.empty());
    // Lands exactly on the border at 1 second. The call behind the move belongs to this step and
    // must not wait for the next one.
    frame(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    frame(0.25f);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    // The time is now 1.75. The delay ended at 1.5, so 0.25 of the last move's 0.5 seconds have
    // passed, which gives y = 5.
    frame(0.5f);  // past the delay: b and c, and half of the last move
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_NEAR(node->getPosition().y, 5, 1e-4f);
    frame(5);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The nested sequence must take its place in the order: 3 comes after 2 and before 4, although one
// step of 100 seconds covers the whole 2 seconds of action. The move still stops at its target.
TEST_F(ActionTest, OneLongStepFinishesEverythingInOrder) {
    std::vector<std::string> log;
    auto note = [&](std::string s) { return CallFunc::create([&log, s] { log.push_back(s); }); };
    node->runAction(Sequence::create({note("1"), MoveTo::create(1, {3, 3}), note("2"),
                                      Sequence::create({DelayTime::create(1), note("3")}), note("4")}));
    frame(100);
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(node->getPosition(), Vec2(3, 3));
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestAction) {
    int calls = 0;
    auto* spawn = Spawn::create(
        {MoveTo::create(1, {100, 0}), FadeOut::create(0.5f), CallFunc::create([&] { ++calls; })});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
    node->runAction(spawn);
    // A quarter of the move but half of the shorter fade: 255 * 0.5 = 127.5, rounded to 128. The
    // call has no duration and runs in this first step.
    frame(0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(25, 0));
    EXPECT_EQ(node->getOpacity(), 128);
    // At 0.75 the fade has passed its end at 0.5 and must have written its final 0, while the move
    // keeps the spawn running.
    frame(0.5f);
    EXPECT_EQ(node->getOpacity(), 0);
    node->setOpacity(77);  // the fade is over: nothing touches the opacity again
    frame(0.1f);
    EXPECT_EQ(node->getOpacity(), 77);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame(0.15f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, RepeatForeverCarriesOvershootIntoTheNextRun) {
    int ticks = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++ticks; })})));
    node->runAction(RepeatForever::create(MoveBy::create(1, {10, 0})));
    // Ten quarter steps make 2.5 seconds: five runs of 0.5 for the ticker, and two and a half
    // moves of 10 for x = 25.
    for (int i = 0; i < 10; ++i) frame(0.25f);
    EXPECT_EQ(ticks, 5);
    EXPECT_NEAR(node->getPosition().x, 25, 1e-3f);
    frame(1.25f);  // two more runs and a half
    EXPECT_EQ(ticks, 7);
    EXPECT_NEAR(node->getPosition().x, 37.5f, 1e-3f);
    // Completes the eighth run only because the spare 0.25 of the long step was carried over; had
    // it been dropped, the ticker would still be at 7.
    frame(0.25f);
    EXPECT_EQ(ticks, 8);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    // The factories refuse null parts by returning null, so a caller can't start a half-built
    // action.
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Sequence::create({DelayTime::create(1), nullptr}), nullptr);
}

// The step of 0.2 passes the delay of 0.1, and the first callback removes the probe while its
// sequence is still being stepped. The manager must hold the target until the step ends, and the
// second callback must not run although time is left for it.
TEST_F(ActionTest, CallbackMayRemoveAndDestroyItsOwnTarget) {
    bool dead = false;
    auto* probe = new Probe(&dead);
    probe->autorelease();
    scene->addChild(probe);
    bool moved = false;
    probe->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([probe, &dead] {
                                           probe->removeFromParent();
                                           probe->setVisible(false);  // still alive until the step ends
                                           EXPECT_FALSE(dead);
                                       }),
                                       CallFunc::create([&] { moved = true; })}));
    probe->runAction(MoveBy::create(1, {5, 5}));
    frame(0);  // the pool lets go: the scene holds the only other reference
    EXPECT_FALSE(dead);
    frame(0.2f);
    EXPECT_TRUE(dead);
    EXPECT_FALSE(moved);
}

// The probe never gets a parent. Adding straight to the manager with false for paused makes the
// actions run off stage, and once the test's own reference is released, the manager's are what
// keeps the probe alive. The raw pointer stays usable until the callback at 1 second stops both
// actions.
TEST_F(ActionTest, TargetHeldOnlyByItsActionsDiesWhenTheyStop) {
    bool dead = false;
    auto* probe = new Probe(&dead);
    ActionManager* manager = Director::shared()->getActionManager();
    manager->addAction(
        Sequence::create({DelayTime::create(1), CallFunc::create([probe] { probe->stopAllActions(); }),
                          DelayTime::create(1)}),
        probe, false);
    manager->addAction(RepeatForever::create(RotateBy::create(1, 90)), probe, false);
    probe->release();
    frame(0.5f);
    EXPECT_FALSE(dead);
    EXPECT_NEAR(probe->getRotation(), 45, 1e-4f);
    frame(0.75f);
    EXPECT_TRUE(dead);
}

// The first action runs its callback at the start of the 0.5 second step, before the second is
// reached. If the second survives it moves 5; if it was stopped it must not move in that same step
// either.
TEST_F(ActionTest, StoppingDuringAStepIsSafe) {
    struct Case {
        const char* name;
        std::function<void(Node* target, Action* self, Action* other)> inCallback;
        bool otherRuns;  // the other action, added second, still moves the node
        size_t running;  // actions left afterwards
    };
    const std::vector<Case> cases = {
        {"stops itself",
         [](Node*, Action* self, Action*) { Director::shared()->getActionManager()->removeAction(self); },
         true, 1},
        {"stops the other", [](Node* t, Action*, Action* other) { t->stopAction(other); }, false, 1},
        {"stops all", [](Node* t, Action*, Action*) { t->stopAllActions(); }, false, 0},
        {"cleans up", [](Node* t, Action*, Action*) { t->cleanup(); }, false, 0},
        {"stops by tag", [](Node* t, Action*, Action*) { t->stopActionByTag(7); }, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        scene->addChild(n);
        // Declared before the callback is built, since the lambda captures it by reference and
        // reads it when the frame runs, after the assignment below.
        Action* self = nullptr;
        Action* other = MoveBy::create(1, {10, 0});
        other->setTag(7);
        self = RepeatForever::create(Sequence::create(
            {CallFunc::create([&] { c.inCallback(n, self, other); }), DelayTime::create(1)}));
        n->runAction(self);
        n->runAction(other);
        frame(0.5f);
        EXPECT_EQ(n->getPosition().x, c.otherRuns ? 5 : 0);
        EXPECT_EQ(n->getNumberOfRunningActions(), c.running);
        scene->removeChild(n);
    }
}

// The new move gets nothing of the frame that created it, so x stays 0, then reaches 5 after half
// of its second.
TEST_F(ActionTest, ActionsAddedByACallbackStartWithTheNextFrame) {
    node->runAction(CallFunc::create([this] { node->runAction(MoveBy::create(1, {10, 0})); }));
    frame(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    frame(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(5, 0));
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    Action* a = node->runAction(DelayTime::create(1));
    Action* b = node->runAction(DelayTime::create(1));
    a->setTag(1);
    b->setTag(2);
    EXPECT_EQ(node->getActionByTag(2), b);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    node->stopActionByTag(1);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    // Reads the action after the manager dropped it. No frame has run since it was created, so the
    // pool hasn't let go of it yet.
    EXPECT_EQ(a->getTarget(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(b);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsOffStageWaitAndResumeOnReentry) {
    // Nothing but its waiting action keeps this node alive through the first frame, as the manager
    // holds the targets of its actions.
    Node* loose = Node::create();
    loose->runAction(MoveBy::create(1, {10, 0}));
    frame(0.5f);
    EXPECT_EQ(loose->getPosition(), Vec2(0, 0));  // never on stage: paused
    scene->addChild(loose);
    frame(0.25f);
    EXPECT_EQ(loose->getPosition(), Vec2(2.5f, 0));
    // Needed because leaving the scene drops the scene's reference. Passing false keeps the action
    // but pauses it, so 0.25 seconds on either side of the gap add up to 5; passing true at the
    // end discards it.
    loose->retain();
    loose->removeFromParentAndCleanup(false);
    frame(0.25f);
    EXPECT_EQ(loose->getPosition(), Vec2(2.5f, 0));
    scene->addChild(loose);
    frame(0.25f);
    EXPECT_EQ(loose->getPosition(), Vec2(5, 0));
    loose->removeFromParentAndCleanup(true);
    EXPECT_EQ(loose->getNumberOfRunningActions(), 0u);
    loose->release();
}

TEST_F(ActionTest, ActionsMoveNodesBeforeTheirOwnUpdatesRun) {
    // A node whose update records where it is.
    class Watcher : public Node {
    public:
        Watcher() = default;
        void update(float) override { seen = getPosition().x; }
        // -1 tells an update that never ran from one that ran before the action, which would
        // record 0.
        float seen = -1;  // x at the last update
    };
    auto* watcher = createAutoreleased<Watcher>();
    scene->addChild(watcher);
    watcher->scheduleUpdate();
    watcher->runAction(MoveBy::create(1, {10, 0}));
    frame(0.5f);
    EXPECT_EQ(watcher->seen, 5);
}

}  // namespace
