// The recording panel of free play.
#include "RecordSoloLayer.h"

#include <cstdio>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MyMessageBox.h"
#include "stage/Director.h"
#include "stage/LabelBMFont.h"
#include "stage/Scene.h"

namespace {

// Lays a transparent panel over a scene, with a clock label and four picture buttons, of which the
// recording mode picks one to put in place. init reads the shared screen metrics first, because
// the label and the buttons are sized from them, and runs createButtons before showControl, which
// indexes the buttons. From then on callers drive it: setRecordingMode swaps the control,
// updateCurrentTime rewrites the clock and command 37 takes the panel out of its parent.
constexpr int kPanelZ = 50;
constexpr float kBitmapFontSize = 38;  // the size the bitmap font was made at
constexpr stage::Color3B kClockColour{255, 255, 128};

}  // namespace

RecordSoloLayer* RecordSoloLayer::create() {
    return stage::createAutoreleased<RecordSoloLayer>();
}

stage::Scene* RecordSoloLayer::scene() {
    stage::Scene* scene = stage::Scene::create();
    if (RecordSoloLayer* panel = create()) scene->addChild(panel);
    return scene;
}

bool RecordSoloLayer::init() {
    if (!LayerColor::init(stage::Color4B{0, 0, 0, 0})) return false;
    recordingMode = kRecording;
    setTouchEnabled(true);
    ui = AppContext::sharedContext()->sharedAppUIDef();
    buttonRect = ui->backKeyRect;
    float bw = buttonRect.size.width, bh = buttonRect.size.height;
    clockFontHeight = static_cast<int>(20 * ui->uiScale);
    centreX = static_cast<int>(bw / 2);
    centreY = static_cast<int>(bh / 2);
    // At a ui scale of 1 the wanted height is 20, so the label is drawn at 20 / 38, about 0.53 of
    // its made size.
    float clockScale = clockFontHeight / kBitmapFontSize;
    // One unbroken line centred under the button: the font's digits are wider than a line of bw.
    clockLabel = stage::LabelBMFont::create("00:00", "font_bold_title.fnt", 0, stage::TextAlignment::Center);
    if (clockLabel) {
        clockLabel->setScale(clockScale);
        clockLabel->setColor(kClockColour);
        // With a button 42 high and a scale of 1 this gives 21 - 21 - 10 = -10, half a font height
        // below the button's bottom edge.
        clockLabel->setPosition(static_cast<float>(centreX), centreY - bh / 2 - clockFontHeight / 2);
        addChild(clockLabel, kPanelZ);
    }
    createButtons();
    showControl();
    return true;
}

void RecordSoloLayer::createButtons() {
    stage::Rect size(0, 0, buttonRect.size.width, buttonRect.size.height);
    // The loop variable is a reference to the pointer, so each new button is stored in the array;
    // a plain copy would leave the slots null for showControl.
    for (MyButton*& button : buttons) {
        button = MyButton::create();
        button->setButton("", 10, size, "play.png", "play.png", ui->buttonTextColour, true, false);
        addChild(button);
        button->showButton(false);
    }
}

void RecordSoloLayer::showControl() {
    for (MyButton* button : buttons) button->showButton(false);
    struct Control {
        int button;           // which of the four
        const char* picture;  // its picture
        int command;          // what it sends
    };
    Control control;
    switch (recordingMode) {
        case kRecording:
            control = {0, "solo_pause.png", 51};
            break;
        case kReplaying:
            control = {0, "solo_pause.png", 50};
            break;
        case kRecordIdle:
            control = {2, "solo_record.png", 45};
            break;
        // A mode outside the three leaves with all four buttons already put away, so no control is
        // offered.
        default:
            return;
    }
    MyButton* button = buttons[static_cast<size_t>(control.button)];
    button->setButtonImageFile(control.picture, control.picture);
    button->command = control.command;
    button->setPosition(static_cast<float>(centreX), static_cast<float>(centreY));
}

void RecordSoloLayer::setRecordingMode(int mode) {
    // Repeating the current mode changes nothing. That is why init calls showControl itself:
    // recordingMode already holds kRecording there.
    if (mode == recordingMode) return;
    recordingMode = mode;
    showControl();
}

void RecordSoloLayer::updateCurrentTime(long ms, bool blink) {
    if (!clockLabel) return;
    char text[32];
    // 125700 ms gives 2 and 125 % 60 = 5, so "02:05". Minutes do not wrap into hours: 3600000 ms
    // reads "60:00".
    std::snprintf(text, sizeof text, "%.2ld:%.2ld", ms / 60000, (ms / 1000) % 60);
    clockLabel->setString(text);
    // Exactly 500 ms past the second is still white; 501 to 999 are red. The yellow set in init
    // lasts until the first update.
    bool red = blink && ms % 1000 > 500;
    clockLabel->setColor(red ? stage::Color3B{255, 0, 0} : stage::Color3B{255, 255, 255});
}

void RecordSoloLayer::playCommand(int command, int param) {
    (void)param;
    if (command == 37) removeFromParentAndCleanup(true);
}

void RecordSoloLayer::showMessage(const char* text, int command) {
    MyMessageBox* box = MyMessageBox::create(1, false);
    box->setMessage(text);
    // The button and the timeout carry the same command, so the receiver need not tell them apart.
    box->setButton(0, AppContext::LOCALIZE_STRING("OK", "OK"), command);
    box->setAutoTimeOut(3500, command);
    box->setBackKey(false, -1);
    box->show(this, false);
}
