// Developer showcase of the on-screen instruments: every layout in turn on the keyboard rectangles
// of the free-play and game screens; the menu key moves on; each delegate call prints one line.
#pragma once

#include <string>

#include "notes/PianoKeyDelegate.h"
#include "stage/Layer.h"

namespace stage {
class Scene;
}
class PianoKeyboard;

class KeyboardShowcase : public stage::Layer, public PianoKeyDelegate {
public:
    // The showcase in a scene; it takes no arguments (anything after ':' is refused).
    static stage::Scene* scene(const std::string& args, std::string& error);
    static KeyboardShowcase* create();
    bool init() override;

    // Shows the next layout, after the last the first again.
    void keyMenuClicked() override;
    // Prints "down NOTE".
    void pianoKeyDown(int note) override;
    // Prints "up NOTE".
    void pianoKeyUp(int note) override;

    // The layout shown now (index into the showcase's list).
    int getStage() const { return stage; }
    PianoKeyboard* getKeyboard() const { return keyboard; }
    // Layouts the showcase steps through.
    static int stageCount();

private:
    // Replaces the keyboard by the layout of stage `index` and prints its name.
    void show(int index);

    PianoKeyboard* keyboard = nullptr;  // child; replaced for every layout
    int stage = 0;                      // layout shown now
};
