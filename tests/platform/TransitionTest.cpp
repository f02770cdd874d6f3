// Scene transitions: placement over time, hand-over after the duration, switches asked for meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventLog.h"
#include "stage/Director.h"
#include "stage/Renderer.h"
#include "stage/Scene.h"
#include "stage/TouchDelegate.h"
#include "stage/TouchDispatcher.h"
#include "stage/Transition.h"

using stage::Director;
using stage::RefPtr;
using stage::Scene;
using stage::TransitionScene;
using stage::Vec2;

namespace {

std::vector<std::string>& events = eventLog();

template <class Kind>
TransitionScene* make(float duration, Scene* scene) {
    return Kind::create(duration, scene);
}

class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        director->reset();
        director->runWithScene(LogScene::create("A"));
        director->stepFrame(0);
        events.clear();
    }
    void TearDown() override { director->reset(); }
    void frame() { director->stepFrame(0.125f); }
    bool inTransition() const { return dynamic_cast<TransitionScene*>(director->getRunningScene()); }
    bool touchesOn() { return director->getTouchDispatcher()->isDispatchEvents(); }
    // Taps the screen; true when a handler registered for the tap saw it.
    bool tapArrives() {
        struct Counter : stage::TouchDelegate {
            int began = 0;  // taps seen
            bool onTouchBegan(stage::Touch*) override {
                ++began;
                return true;
            }
        } counter;
        stage::TouchDispatcher* touches = director->getTouchDispatcher();
        touches->addTargetedDelegate(&counter, 0, true);
        touches->touchesBegan(1, 10, 10);
        touches->touchesEnded(1, 10, 10);
        touches->removeDelegate(&counter);
        return counter.began == 1;
    }

    Director* director = Director::shared();
};

void expectAt(Scene* scene, Vec2 position) {
    EXPECT_FLOAT_EQ(scene->getPosition().x, position.x);
    EXPECT_FLOAT_EQ(scene->getPosition().y, position.y);
}

// Lands on the next frame, runs 0.5 s with touches off, then the new scene runs and the old
// one has exited and is gone.
TEST_F(TransitionTest, EachKindPlacesBothScenesAndHandsOverAfterItsDuration) {
    using Make = TransitionScene* (*)(float, Scene*);
    struct Case {
        const char* name;
        Make make;
        Vec2 inStart;    // incoming scene on the first frame
        Vec2 outAtHalf;  // outgoing scene after 0.25 s
    };
    const Case cases[] = {
        {"slide in L", make<stage::TransitionSlideInL>, {-480, 0}, {240, 0}},
        {"slide in R", make<stage::TransitionSlideInR>, {480, 0}, {-240, 0}},
        {"slide in T", make<stage::TransitionSlideInT>, {0, 800}, {0, -400}},
        {"slide in B", make<stage::TransitionSlideInB>, {0, -800}, {0, 400}},
        {"move in L", make<stage::TransitionMoveInL>, {-480, 0}, {0, 0}},
        {"move in R", make<stage::TransitionMoveInR>, {480, 0}, {0, 0}},
        {"move in T", make<stage::TransitionMoveInT>, {0, 800}, {0, 0}},
        {"move in B", make<stage::TransitionMoveInB>, {0, -800}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Scene* a = director->getRunningScene();
        Scene* b = LogScene::create("B");
        director->replaceScene(c.make(0.5f, b));
        EXPECT_EQ(director->getRunningScene(), a);

        frame();
        ASSERT_TRUE(inTransition());
        EXPECT_EQ(events, (std::vector<std::string>{"leaving A", "enter B"}));
        expectAt(b, c.inStart);
        EXPECT_FALSE(tapArrives());

        frame();
        frame();
        expectAt(b, c.inStart * 0.5f);
        expectAt(a, c.outAtHalf);
        events.clear();
        stage::Renderer renderer;
        director->getRunningScene()->visit(renderer, stage::AffineTransform::identity());
        EXPECT_EQ(events, (std::vector<std::string>{"draw A", "draw B"}));  // the new one on top

        events.clear();
        frame();
        EXPECT_TRUE(inTransition());
        frame();
        EXPECT_EQ(director->getRunningScene(), b);
        EXPECT_EQ(events, (std::vector<std::string>{"exit A", "~A", "finish B"}));
        expectAt(b, {0, 0});
        EXPECT_TRUE(tapArrives());
        EXPECT_EQ(b->referenceCount(), 1u);  // only the director holds it
    }
}

// Asked for while a transition runs, a switch lands in the frame the transition ends.
TEST_F(TransitionTest, SwitchDuringATransitionWaitsForItsEnd) {
    director->replaceScene(stage::TransitionMoveInB::create(0.5f, LogScene::create("B")));
    frame();
    frame();
    director->replaceScene(LogScene::create("C"));
    frame();
    frame();
    EXPECT_TRUE(inTransition());
    events.clear();
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"exit A", "~A", "finish B", "leaving B", "exit B", "~B",
                                                "enter C", "finish C"}));
    EXPECT_TRUE(touchesOn());
}

TEST_F(TransitionTest, TransitionAskedForDuringATransitionFollowsIt) {
    director->replaceScene(stage::TransitionSlideInL::create(0.5f, LogScene::create("B")));
    frame();
    director->replaceScene(stage::TransitionSlideInR::create(0.5f, LogScene::create("C")));
    for (int i = 0; i < 3; ++i) frame();
    events.clear();
    frame();  // the first ends; the second starts from B
    EXPECT_EQ(events, (std::vector<std::string>{"exit A", "~A", "finish B", "leaving B", "enter C"}));
    EXPECT_TRUE(inTransition());
    EXPECT_FALSE(touchesOn());
    events.clear();
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(events, (std::vector<std::string>{"exit B", "~B", "finish C"}));
    EXPECT_FALSE(inTransition());
    EXPECT_TRUE(touchesOn());
}

// The first scene may arrive through a transition: an empty scene stands in for the old one.
TEST_F(TransitionTest, FirstSceneThroughATransition) {
    director->reset();
    events.clear();
    director->runWithScene(stage::TransitionMoveInL::create(0.5f, LogScene::create("A")));
    frame();
    EXPECT_TRUE(inTransition());
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(events, (std::vector<std::string>{"enter A", "finish A"}));
    EXPECT_FALSE(inTransition());
}

// Ending or resetting the director mid-transition lets both scenes exit and die.
TEST_F(TransitionTest, StoppedMidwayReleasesBothScenes) {
    for (bool viaEnd : {true, false}) {
        SCOPED_TRACE(viaEnd ? "end" : "reset");
        SetUp();
        director->replaceScene(stage::TransitionSlideInT::create(0.5f, LogScene::create("B")));
        frame();
        frame();
        events.clear();
        if (viaEnd) {
            director->end();
            frame();
        } else {
            director->reset();
        }
        EXPECT_EQ(events, (std::vector<std::string>{"exit B", "exit A", "~A", "~B"}));
        EXPECT_EQ(director->getRunningScene(), nullptr);
        EXPECT_TRUE(touchesOn());
    }
}

TEST_F(TransitionTest, DegenerateArguments) {
    EXPECT_EQ(stage::TransitionSlideInL::create(0.5f, nullptr), nullptr);

    // No duration: it ends on its first update.
    director->replaceScene(stage::TransitionMoveInR::create(0, LogScene::create("B")));
    frame();
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"leaving A", "enter B", "exit A", "~A", "finish B"}));

    // Moving in the scene that already runs changes nothing.
    events.clear();
    director->replaceScene(stage::TransitionMoveInR::create(0.5f, director->getRunningScene()));
    frame();
    EXPECT_FALSE(inTransition());
    EXPECT_TRUE(events.empty());
}

}  // namespace
