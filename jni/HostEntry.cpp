// The library's start-up as the desktop host calls it: what the Java side does, as plain C++.
#include "HostEntry.h"

#include <memory>

#include "AppContext.h"
#include "AppContextDelegate.h"
#include "GameApplication.h"
#include "PianoPlayer.h"
#include "SceneManager.h"
#include "activity/Activity.h"
#include "dev/DeveloperScenes.h"
#include "stage/Director.h"
#include "stage/GLView.h"
#include "stage/NotificationCenter.h"
#include "stage/NullGLView.h"
#include "stage/Renderer.h"
#include "stage/TextureCache.h"

namespace {

// The name dialog's answer tells the current scene so it can show the name.
constexpr int kUserNameSetCommand = 62;

GameApplication* gApplication = nullptr;  // lives until the process ends

// Stands in for the view when the Java side has no GL surface of ours (the JNI test harness).
stage::GLView* nullView() {
    static stage::NullGLView view;
    return &view;
}

void launch(int width, int height) {
    if (!stage::Application::sharedView()) stage::Application::setSharedView(nullView());
    stage::Application::sharedView()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    delete gApplication;  // only a test launches twice
    gApplication = new GameApplication();
    gApplication->run();
}

// A new GL context replaced the lost one: only the GL resources are rebuilt.
void reloadGL() {
    // Also forgets the GL state cache and reloads the default programs.
    stage::Director::shared()->getRenderer()->reloadAfterContextLoss();
    stage::TextureCache::shared()->reloadAllTextures();
    stage::NotificationCenter::shared()->postNotification("event_come_to_foreground");
}

}  // namespace

void melvarinHostStart(stage::GLView* view, activity::Activity* activity) {
    activity::Activity::setShared(activity);
    stage::Application::setSharedView(view);
    stage::Size size = view ? view->getFrameSize() : stage::Size(480, 800);
    melvarinSurfaceCreated(static_cast<int>(size.width), static_cast<int>(size.height));
}

void melvarinSurfaceCreated(int width, int height) {
    if (!stage::Director::shared()->getOpenGLView())
        launch(width, height);
    else
        reloadGL();
}

void melvarinOpenMidi(const std::string& path) {
    AppContext::sharedContext()->openMidiFile(path.c_str());
}

void melvarinSetUserName(const std::string& name) {
    AppContext* context = AppContext::sharedContext();
    context->setUserName(name);
    if (context->commandTarget) context->commandTarget->playCommand(kUserNameSetCommand, 0);
}

bool melvarinOpenDeveloperScene(const std::string& spec, std::string& error) {
    // The start menu's demo leaves the drum kit current and its song playing in the menu; a
    // developer scene starts as without the menu: the default instrument, the player paused and in
    // no scene, for the developer scene to take.
    AppContext* context = AppContext::sharedContext();
    context->setInstrument(AppContext::getDefaultInstrument());
    PianoPlayer* player = context->sharePianoPlayer();
    player->pausePlay();
    player->removeFromParentAndCleanup(false);
    stage::Scene* scene = createDeveloperScene(spec, error);
    if (!scene) return false;
    SceneManager::showScene(scene, 0);
    return true;
}

bool melvarinCheckDeveloperScene(const std::string& spec, std::string& error) {
    return isDeveloperScene(spec, error);
}
