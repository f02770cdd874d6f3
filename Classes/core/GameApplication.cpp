// The game's application object: starts the first scene and follows the platform's life cycle.
#include "GameApplication.h"

#include "AppContext.h"
#include "MyUserDataUtils.h"
#include "SceneManager.h"
#include "stage/Director.h"

GameApplication::~GameApplication() {
    AppContext::releaseSharedContext();
}

bool GameApplication::onLaunch() {
    stage::Director::shared()->setOpenGLView(sharedView());
    MyUserDataUtils::readSettingsFromFile();
    setAnimationInterval(1.0 / 60);
    SceneManager::startScene(0);
    return true;
}

void GameApplication::onEnterBackground() {
    stage::Director::shared()->stopAnimation();
}

void GameApplication::onEnterForeground() {
    stage::Director::shared()->startAnimation();
}
