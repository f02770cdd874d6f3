// Developer entries of the globe: the world screen sent a command, and the first globe layer alone.
#include "GlobeEntries.h"

#include <cstdlib>

#include "firstgen/Layer3D.h"
#include "screens/PlayWorldScene.h"
#include "stage/LayerColor.h"
#include "stage/Scene.h"

stage::Scene* createGlobeCommandScene(const std::string& args, std::string& error) {
    char* end = nullptr;
    long command = std::strtol(args.c_str(), &end, 10);
    if (args.empty() || *end != '\0' || command < 0 || command > 1000) {
        error = "globe needs a command number, as in globe:54";
        return nullptr;
    }
    stage::Scene* scene = PlayWorldScene::scene();
    for (stage::Node* child : scene->getChildren())
        if (auto* world = dynamic_cast<PlayWorldScene*>(child))
            world->playCommand(static_cast<int>(command), 0);
    return scene;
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
