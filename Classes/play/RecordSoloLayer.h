// The recording panel of free play: a clock and one control button (record, stop recording or
// stop replaying) standing where the scene's record button was.
#pragma once

#include <array>

#include "AppContextDelegate.h"
#include "stage/LayerColor.h"

namespace stage {
class LabelBMFont;
class Scene;
}  // namespace stage

class MyButton;
struct AppUIDefinition;

// What the panel is doing; it picks the one control button shown.
enum RecordingMode { kRecording = 0, kReplaying = 1, kRecordIdle = 2 };

class RecordSoloLayer : public stage::LayerColor, public AppContextDelegate {
public:
    // A panel, autoreleased; null when it cannot be made.
    static RecordSoloLayer* create();
    // A scene holding a panel.
    static stage::Scene* scene();
    bool init() override;

    // Four buttons off-screen; their commands go to the current command target.
    void createButtons();
    // Puts the button of the current mode in place, the others off-screen.
    void showControl();
    // A new mode shows its control.
    void setRecordingMode(int mode);
    int getRecordingMode() const { return recordingMode; }
    // The clock shows ms as minutes and seconds, red in the second half of each second with `blink`.
    void updateCurrentTime(long ms, bool blink);
    // 37 removes the panel; others are ignored.
    void playCommand(int command, int param) override;
    // A one-button box sending `command` on OK or after 3.5 s.
    void showMessage(const char* text, int command);

    stage::LabelBMFont* getClockLabel() const { return clockLabel; }
    MyButton* getButton(int index) const { return buttons[static_cast<size_t>(index)]; }

private:
    RecordSoloLayer() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    AppUIDefinition* ui = nullptr;             // shared screen metrics
    std::array<MyButton*, 4> buttons = {};     // control buttons, children
    stage::LabelBMFont* clockLabel = nullptr;  // "mm:ss", child
    stage::Rect buttonRect;                    // the back button's rectangle
    int clockFontHeight = 0;                   // int(20 s)
    int recordingMode = kRecording;            // a RecordingMode
    int centreX = 0, centreY = 0;              // the button's centre within the panel
};
