// Scene switching: every transition code, the first scene, the launch scene and wrapped layers.
#include <typeinfo>

#include "ContextTestFixture.h"
#include "SceneManager.h"
#include "screens/StartScene2.h"
#include "stage/Layer.h"
#include "stage/LayerColor.h"
#include "stage/Scene.h"
#include "stage/Transition.h"

namespace {

using SceneManagerTest = ContextTest;

// Every test drives the one shared director by hand: a scene handed to showScene is looked for
// only after stepFrame.
stage::Director* director() {
    return stage::Director::shared();
}

TEST_F(SceneManagerTest, FirstSceneRunsThenLaterOnesReplaceIt) {
    stage::Scene* first = stage::Scene::create();
    SceneManager::showScene(first, 0);
    director()->stepFrame(1 / 60.0f);
    EXPECT_EQ(director()->getRunningScene(), first);

    stage::Scene* second = stage::Scene::create();
    SceneManager::showScene(second, 0);
    EXPECT_EQ(director()->getRunningScene(), first);  // takes effect on the next frame
    director()->stepFrame(1 / 60.0f);
    EXPECT_EQ(director()->getRunningScene(), second);
}

TEST_F(SceneManagerTest, EveryTransitionCode) {
    struct Case {
        int code;
        // A reference because std::type_info cannot be copied; the objects typeid yields live
        // until the program ends.
        const std::type_info& transition;  // typeid(stage::Scene) for none
    };
    // Zero and below switch directly, 1 to 4 slide in and 5 to 8 move in, each from left, right,
    // top and bottom. Codes above 8 fall back to moving in from the left, as 5 does.
    const Case cases[] = {
        {-3, typeid(stage::Scene)},
        {0, typeid(stage::Scene)},
        {1, typeid(stage::TransitionSlideInL)},
        {2, typeid(stage::TransitionSlideInR)},
        {3, typeid(stage::TransitionSlideInT)},
        {4, typeid(stage::TransitionSlideInB)},
        {5, typeid(stage::TransitionMoveInL)},
        {6, typeid(stage::TransitionMoveInR)},
        {7, typeid(stage::TransitionMoveInT)},
        {8, typeid(stage::TransitionMoveInB)},
        {9, typeid(stage::TransitionMoveInL)},
        {42, typeid(stage::TransitionMoveInL)},
    };
    // Puts a scene on screen first, so that even the first case replaces a running one.
    SceneManager::showScene(stage::Scene::create(), 0);
    director()->stepFrame(1 / 60.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        stage::Scene* next = stage::Scene::create();
        SceneManager::showScene(next, c.code);
        director()->stepFrame(1 / 60.0f);
        stage::Scene* running = director()->getRunningScene();
        ASSERT_NE(running, nullptr);
        // Compares the exact dynamic type, which a cast to a base class would not. The null check
        // above must come first, since typeid of a dereferenced null pointer throws.
        EXPECT_EQ(typeid(*running), c.transition);
        // For a direct switch the cast gives null and this block is skipped; the check after the
        // frames below still covers that case.
        if (auto* transition = dynamic_cast<stage::TransitionScene*>(running)) {
            EXPECT_EQ(transition->getInScene(), next);
            EXPECT_FLOAT_EQ(transition->getDuration(), 0.5f);
        }
        // 0.5 s later the new scene runs on its own.
        for (int frame = 0; frame < 40; ++frame) director()->stepFrame(1 / 60.0f);
        // The 40 frames last about 0.67 s, past the 30 that a 0.5 s transition needs. The finished
        // scene is then the one the next case replaces.
        EXPECT_EQ(director()->getRunningScene(), next);
    }
}

TEST_F(SceneManagerTest, EveryMenuStartShowsTheStartMenu) {
    for (auto start : {&SceneManager::startScene, &SceneManager::startScene2, &SceneManager::startMenu,
                       &SceneManager::startMenu2}) {
        // With 0 the menu itself is running after one frame, so its only child can be checked
        // without waiting for a transition to end.
        start(0);
        director()->stepFrame(1 / 60.0f);
        stage::Scene* running = director()->getRunningScene();
        ASSERT_NE(running, nullptr);
        ASSERT_EQ(running->getChildrenCount(), 1u);
        EXPECT_NE(dynamic_cast<StartScene2*>(running->getChildren()[0]), nullptr);
    }
}

TEST_F(SceneManagerTest, NullSceneIsIgnored) {
    // Code 3 would normally build a transition, so the null scene has to be turned away before
    // that. Nothing ran earlier in this test, hence the null running scene below.
    SceneManager::showScene(nullptr, 3);
    director()->stepFrame(1 / 60.0f);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

TEST_F(SceneManagerTest, WrapLayerTakesOverTheCallersReference) {
    stage::Layer* layer = stage::Layer::create();
    layer->retain();  // the reference the caller hands over
    // Wrapping adds the scene's reference and drops the caller's, so a count of 2 goes to 3 and
    // back to 2. No frame is stepped between the two readings, as draining the autorelease pool
    // would change the count.
    unsigned before = layer->referenceCount();
    stage::Scene* scene = SceneManager::wrapLayer(layer);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0], layer);
    EXPECT_EQ(layer->referenceCount(), before);  // the scene's reference replaces the caller's
}

}  // namespace
