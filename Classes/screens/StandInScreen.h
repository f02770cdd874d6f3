// The window that stands for a screen this build does not have yet: its name and a back arrow to
// the start menu.
#pragma once

#include <string>

#include "FramedPanel.h"

namespace stage {
class Scene;
}

class StandInScreen : public FramedPanel {
public:
    static constexpr int kBack = 59;  // the back arrow and the back key

    // An engine scene holding a stand-in titled `name`.
    static stage::Scene* scene(const std::string& name);
    // A stand-in titled `name`, autoreleased.
    static StandInScreen* create(const std::string& name);
    using LayerColor::init;
    bool init() override;
    ~StandInScreen() override;

    // 59 goes back to the start menu.
    void playCommand(int command, int param) override;
    void keyBackClicked() override;

    const std::string& getName() const { return name; }

private:
    StandInScreen() = default;

    std::string name;  // the screen it stands for
};
