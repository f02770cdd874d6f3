// What the globe's place shows until the globe exists.
#include "WorldStandInLayer.h"

#include "AppContext.h"
#include "SceneManager.h"
#include "stage/Director.h"
#include "stage/LabelTTF.h"
#include "stage/Scene.h"

// Fills the window with a dark blue layer that shows a localised name in the middle and goes to
// the menu on the back key.
stage::Scene* WorldStandInLayer::scene() {
    stage::Scene* scene = stage::Scene::create();
    if (WorldStandInLayer* layer = create()) scene->addChild(layer);
    return scene;
}

WorldStandInLayer* WorldStandInLayer::create() {
    return stage::createAutoreleased<WorldStandInLayer>();
}

bool WorldStandInLayer::init() {
    if (!LayerColor::init(stage::Color4B{8, 16, 40, 255})) return false;
    // The layer has no button, so keyBackClicked is its one way out, and it needs the keypad
    // switched on.
    setKeypadEnabled(true);
    stage::Size window = stage::Director::shared()->getWinSize();
    AppContext* context = AppContext::sharedContext();
    stage::LabelTTF* label = stage::LabelTTF::create(
        AppContext::LOCALIZE_STRING("Piano World", "Piano World"), context->fontName, 0.05f * window.height);
    // Text size is a twentieth of the window's height, 30 at 600.
    label->setPosition(window.width / 2, window.height / 2);
    addChild(label);
    return true;
}

void WorldStandInLayer::keyBackClicked() {
    SceneManager::startMenu(1);
}
