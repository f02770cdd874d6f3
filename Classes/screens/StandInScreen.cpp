// The window that stands for a screen this build does not have yet: its name and a back arrow to
// the start menu.
#include "StandInScreen.h"

#include "AppContext.h"
#include "MyButton.h"
#include "SceneManager.h"
#include "stage/Scene.h"

// Wraps a titled panel in a new scene and sends both its back arrow and the back key through
// playCommand() to the start menu. When the panel cannot be made, the scene is returned empty.
stage::Scene* StandInScreen::scene(const std::string& name) {
    stage::Scene* scene = stage::Scene::create();
    if (StandInScreen* screen = create(name)) scene->addChild(screen);
    return scene;
}

StandInScreen* StandInScreen::create(const std::string& name) {
    StandInScreen* screen = new StandInScreen();
    // Set before init(), which reads it for the title.
    screen->name = name;
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

StandInScreen::~StandInScreen() {
    AppContext* context = AppContext::sharedContext();
    // Cleared only while it still points here, since another screen may have made itself the
    // target before this one is destroyed.
    if (context->commandTarget == this) context->commandTarget = nullptr;
}

bool StandInScreen::init() {
    stage::Size window = getWinSize();
    if (!LayerColor::init(stage::Color4B{16, 24, 48, 255}, window.width, window.height)) return false;
    AppContext::sharedContext()->commandTarget = this;
    setKeypadEnabled(true);
    showTitle(true, name.c_str());
    showBackKey(true, kBack);
    backButton->setTarget(this);
    return true;
}

void StandInScreen::playCommand(int command, int) {
    if (command == kBack) SceneManager::startMenu2(5);
}

void StandInScreen::keyBackClicked() {
    playCommand(kBack, 0);
}
