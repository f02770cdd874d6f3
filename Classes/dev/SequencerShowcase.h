// The sequencer showcase: the keyboard's drum step sequencer, then (menu key) the guitar with its
// chord buttons, the scrolling piano and the two-pad drums; steps, strings and presses are printed.
#pragma once

#include <array>
#include <string>

#include "ShowcaseVoice.h"
#include "stage/Layer.h"

namespace stage {
class Scene;
}
class PianoKeyboard;

class SequencerShowcase : public stage::Layer, public ShowcaseVoice {
public:
    // The showcase in a scene; it takes no arguments.
    static stage::Scene* createScene(const std::string& args, std::string& error);
    static SequencerShowcase* create();
    bool init() override;

    // The next stage, after the last the first again.
    void keyMenuClicked() override;
    // Prints each step with the play head's place, and the strings' notes when a chord changes them.
    void update(float dt) override;

private:
    // Replaces the keyboard by the layout of stage `index` and prints its name.
    void show(int index);
    // The first six keys' notes, 0 where there is no key.
    std::array<int, 6> stringNotes() const;

    PianoKeyboard* keyboard = nullptr;  // child; replaced for every stage
    int stage = 0;                      // stage shown now
    int column = 0;                     // the sequencer's next column at the last frame
    std::array<int, 6> strings{};       // the strings' notes at the last frame
};
