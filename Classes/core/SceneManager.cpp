// The one place through which full-screen scenes are switched.
#include "SceneManager.h"

#include "play/PlayScene2.h"
#include "play/PlaySceneSolo2.h"
#include "play/TutorialScene.h"
#include "screens/PianoSettingsView.h"
#include "screens/PlayWorldScene.h"
#include "screens/RankingScene.h"
#include "screens/SongOnlineScene.h"
#include "screens/SongOnlineSceneEx2.h"
#include "screens/StartScene2.h"
#include "stage/Director.h"
#include "stage/Layer.h"
#include "stage/Scene.h"
#include "stage/Transition.h"

namespace {

constexpr float kTransitionSeconds = 0.5f;

// The scene wrapped in the transition of `code`; the scene itself for 0 or less.
stage::Scene* withTransition(stage::Scene* scene, TransitionCode code) {
    using namespace stage;
    // Codes 5 and above 8 have no case of their own and share the default branch with 0 and less:
    // -1 gives the bare scene, 5 and 12 both give TransitionMoveInL.
    switch (code) {
        case 1:
            return TransitionSlideInL::create(kTransitionSeconds, scene);
        case 2:
            return TransitionSlideInR::create(kTransitionSeconds, scene);
        case 3:
            return TransitionSlideInT::create(kTransitionSeconds, scene);
        case 4:
            return TransitionSlideInB::create(kTransitionSeconds, scene);
        case 6:
            return TransitionMoveInR::create(kTransitionSeconds, scene);
        case 7:
            return TransitionMoveInT::create(kTransitionSeconds, scene);
        case 8:
            return TransitionMoveInB::create(kTransitionSeconds, scene);
        default:
            return code <= 0 ? scene : TransitionMoveInL::create(kTransitionSeconds, scene);
    }
}

}  // namespace

// A null scene is ignored, so the running one stays. The start functions below all end here, each
// with a scene it has just created.
void SceneManager::showScene(stage::Scene* scene, TransitionCode code) {
    if (!scene) return;
    stage::Director* director = stage::Director::shared();
    // With a code above 0 the director receives the transition, which carries the new scene. This
    // also holds for the first scene of the app.
    stage::Scene* shown = withTransition(scene, code);
    if (director->getRunningScene())
        director->replaceScene(shown);
    else
        director->runWithScene(shown);
}

// The three functions that follow forward to this one, so a change here reaches all four names.
void SceneManager::startScene(TransitionCode code) {
    showScene(StartScene2::scene(), code);
}

void SceneManager::startScene2(TransitionCode code) {
    startScene(code);
}

void SceneManager::startMenu(TransitionCode code) {
    startScene(code);
}

void SceneManager::startMenu2(TransitionCode code) {
    startScene(code);
}

// Shows SongOnlineSceneEx2, while startRecordSongList uses SongOnlineScene. A change to one of
// these classes does not by itself alter the other screen.
void SceneManager::startSongOnline(TransitionCode code, int unused, bool unusedFlag) {
    (void)unused;
    (void)unusedFlag;
    showScene(SongOnlineSceneEx2::scene(), code);
}

void SceneManager::startPianoSoloMode(TransitionCode code) {
    showScene(PlaySceneSolo2::scene(), code);
}

void SceneManager::startPlayTutorial(TransitionCode code) {
    showScene(TutorialScene::scene(), code);
}

void SceneManager::startSettings(TransitionCode code) {
    showScene(PianoSettingsView::scene(), code);
}

void SceneManager::startRecordSongList(TransitionCode code) {
    showScene(SongOnlineScene::scene(1, false), code);
}

// The flag only reaches the scene's factory; the transition is the same for both layouts.
void SceneManager::startPianoGameMode(TransitionCode code, bool multiplayer) {
    showScene(PlayScene2::scene(multiplayer), code);
}

void SceneManager::startPianoWorld(TransitionCode code) {
    showScene(PlayWorldScene::scene(), code);
}

void SceneManager::startRankingScene(TransitionCode code) {
    showScene(RankingScene::scene(), code);
}

// Takes over the caller's reference: a layer made with new has a count of 1, addChild raises it to
// 2 and release brings it back to 1, leaving the scene as its sole owner. A layer that is already
// autoreleased must not be passed without an extra retain, or it is released once too often. A
// null layer gives an empty scene.
stage::Scene* SceneManager::wrapLayer(stage::Layer* layer) {
    stage::Scene* scene = stage::Scene::create();
    if (!layer) return scene;
    scene->addChild(layer);
    // Must follow addChild: released first, a layer with a single reference would be destroyed
    // before the scene could hold it.
    layer->release();
    return scene;
}

// Returns at once, so a caller carries on running after the call.
void SceneManager::exitPianoApp() {}
