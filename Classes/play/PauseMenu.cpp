// The pause panel of the play scenes.
#include "PauseMenu.h"

#include <cstring>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"

namespace {

// Lays out the pause choices as a column of buttons around the panel's centre. The buttons name no
// target of their own, so their commands go to the current command target, and a tap outside sends
// the same 4 as the title and the resume button. The title button starts without text: init only
// sizes its font, and setTitle must follow to fill it.
constexpr char kButtonPicture[] = "frame_256.png";

}  // namespace

PauseMenu* PauseMenu::create(int w, int h) {
    return stage::createAutoreleased<PauseMenu>(w, h);
}

bool PauseMenu::init(int w, int h) {
    if (!initPanel(w, h)) return false;
    addFrame(0.9, 0.9);
    setTouchEnabled(true);
    setMenuSize(width, height);
    return true;
}

// Adds new children and removes none, so it is meant to run once per panel, after initPanel has
// set metrics.
void PauseMenu::setMenuSize(int w, int h) {
    width = w;
    height = h;
    setContentSize(stage::Size(static_cast<float>(w), static_cast<float>(h)));
    const AppUIDefinition& m = *metrics;
    float c = static_cast<float>(static_cast<int>(0.9 * m.menuButtonWidth));
    float x0 = static_cast<float>(w / 2);
    float step = static_cast<float>(m.menuPanelMargin);
    // Rows count down from here by one margin each. With h 600 and a margin of 40, the title sits
    // at 390, the three framed buttons at 350, 310 and 270, and the last row at 216.
    float y0 = static_cast<float>(static_cast<int>(h / 2 + 2.25 * m.menuPanelMargin));
    float bh = static_cast<float>(m.menuButtonHeight);
    int titleFont = titleFontSize(m.buttonFontSize, std::strlen(currentSongTitle()));
    titleButton = addButton({.size = {2 * c, 2.5f * m.buttonFontSize},
                             .at = {x0, y0},
                             .command = 4,
                             .fontSize = titleFont,
                             .trueType = true,
                             .titleColour = true});
    stage::Size size(c, bh);
    addButton(
        {AppContext::LOCALIZE_STRING("resume_play", "Resume"), size, kButtonPicture, {x0, y0 - step}, 4});
    addButton({AppContext::LOCALIZE_STRING("start_over", "Start Over"),
               size,
               kButtonPicture,
               {x0, y0 - 2 * step},
               2});
    addButton(
        {AppContext::LOCALIZE_STRING("learn_play", "Learn"), size, kButtonPicture, {x0, y0 - 3 * step}, 6});
    float lastRow = static_cast<float>(static_cast<int>(y0 - 3 * step - 1.35 * step));
    // The two text links are c wide and centred c / 2 to either side, so they meet in the middle
    // and together span the title's width.
    addButton(
        {AppContext::LOCALIZE_STRING("SongBook >>", "SongBook >>"), size, nullptr, {x0 + c / 2, lastRow}, 3});
    addButton({AppContext::LOCALIZE_STRING("<< Home", "<< Home"), size, nullptr, {x0 - c / 2, lastRow}, 5});
}

void PauseMenu::setTitle(const char* title) {
    titleButton->setText(title ? title : "");
}

void PauseMenu::onTapOutside() {
    sendToCommandTarget(4);
}
