// Developer entries of the globe: the world screen sent a command, and the first globe layer alone.
#include "GlobeEntries.h"

#include "CommandEntry.h"
#include "firstgen/Layer3D.h"
#include "screens/PlayWorldScene.h"
#include "stage/LayerColor.h"
#include "stage/Scene.h"

stage::Scene* createGlobeCommandScene(const std::string& args, std::string& error) {
    return openWithCommand<PlayWorldScene>(args, "globe needs a command number, as in globe:54", error);
}

stage::Scene* createLayer3DScene(const std::string& args, std::string& error) {
    if (!args.empty()) {
        error = "layer3d takes no arguments";
        return nullptr;
    }
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(stage::LayerColor::create(stage::Color4B{0, 0, 0, 255}));
    auto* globe = new Layer3D();
    if (globe->init()) scene->addChild(globe);
    globe->release();
    return scene;
}
