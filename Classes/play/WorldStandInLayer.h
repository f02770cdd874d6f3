// What the globe's place shows until the globe exists: its name, and the back key to the start menu.
#pragma once

#include "stage/LayerColor.h"

namespace stage {
class Scene;
}

class WorldStandInLayer : public stage::LayerColor {
public:
    // A scene holding the stand-in.
    static stage::Scene* scene();
    static WorldStandInLayer* create();
    bool init() override;
    // Back to the start menu.
    void keyBackClicked() override;

private:
    WorldStandInLayer() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);
};
