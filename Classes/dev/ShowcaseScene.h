// The scene of a showcase that takes no arguments: its layer, made by T::create(), in a new scene.
#pragma once

#include <string>

#include "stage/Scene.h"

// Null with a message when arguments were given; `name` words the message.
template <class T>
stage::Scene* makeShowcaseScene(const std::string& args, std::string& error, const char* name) {
    if (!args.empty()) {
        error = std::string("the ") + name + " showcase takes no arguments";
        return nullptr;
    }
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(T::create());
    return scene;
}
