// The flute showcase: the flute-hole keyboard across the window with a button that switches its two
// layouts; presses sound, print and leave a flute ripple on the hole.
#pragma once

#include <map>
#include <string>

#include "AppContextDelegate.h"
#include "ShowcaseVoice.h"
#include "stage/Layer.h"
#include "stage/Ref.h"

namespace stage {
class Scene;
}
class FluteKeyboard;
class HitSpriteBase;

class FluteShowcase : public stage::Layer, public ShowcaseVoice, public AppContextDelegate {
public:
    static constexpr int kSwitchCommand = 1;  // the switch button's command

    // The showcase in a scene; it takes no arguments.
    static stage::Scene* createScene(const std::string& args, std::string& error);
    static FluteShowcase* create();
    bool init() override;

    // The switch button: the other layout, flying in from the window's centre.
    void playCommand(int command, int param) override;
    // Sounds and prints the hole, and starts a ripple on it.
    void pianoKeyDown(int note) override;
    // Prints the hole and lets its ripple shrink away.
    void pianoKeyUp(int note) override;
    // Steps the ripples.
    void update(float dt) override;

private:
    FluteKeyboard* flute = nullptr;                       // child
    stage::Vec2 centre;                                   // where the holes fly in from
    std::map<int, stage::RefPtr<HitSpriteBase>> ripples;  // by note, until they leave
};
