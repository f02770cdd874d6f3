// The play-mode menu before a song starts.
#include "PlayModeMenu.h"

#include <cstring>
#include <string>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "InstrumentListLayer.h"
#include "MyButton.h"
#include "MySpriteEx.h"
#include "SongItem.h"
#include "stage/Director.h"

namespace {

// Lets the player choose instrument and play style before a song starts. The menu is the target of
// its own working buttons and the delegate of the picker, so both report to playCommand, which
// updates the shared context and refreshes the affected buttons. Play and Learn first store the
// mode and write the instrument back to the song, and then send 107 to the current command target.
// A tap outside skips those steps and sends 4 directly.
constexpr char kButtonPicture[] = "frame_256.png";
constexpr int kDrumKit = 128;
// Puts the picker above the rows, which are added without a z of their own.
constexpr int kPickerZ = 50;
constexpr uint8_t kPickerOpacity = 175;

// The play-style text with its mark.
std::string styleText(bool chosen, const char* text) {
    return std::string(chosen ? "(X) " : "(  ) ") + text;
}

}  // namespace

PlayModeMenu* PlayModeMenu::create(int w, int h) {
    return stage::createAutoreleased<PlayModeMenu>(w, h);
}

bool PlayModeMenu::init(int w, int h) {
    if (!initPanel(w, h)) return false;
    // The order matters: setMenuSize places the rows by the two rectangles computed here, and
    // setTitle needs the title button that setMenuSize creates.
    addFrame();
    setTouchEnabled(true);
    setMenuSize(width, height);
    setTitle(currentSongTitle());
    return true;
}

void PlayModeMenu::addFrame() {
    stage::Size frame = OverlayPanel::addFrame(1.0, 1.1);
    stage::Size window = stage::Director::shared()->getWinSize();
    float w = static_cast<float>(static_cast<int>(window.width));
    float h = static_cast<float>(static_cast<int>(window.height));
    // The bar is cut from the top of the frame and the body takes the rest. With a window and
    // frame 600 high and a scale of 1, the bar is 90 high and centred at 555, and the body is 510
    // high and centred at 255, so they meet at 510.
    float bar = 90 * metrics->uiScale;
    titleRect = stage::Rect(w / 2, h / 2 + (frame.height - bar) / 2, frame.width, bar);
    bodyRect = stage::Rect(w / 2, h / 2 - bar / 2, frame.width, frame.height - bar);
}

void PlayModeMenu::setMenuSize(int w, int h) {
    width = w;
    height = h;
    setContentSize(stage::Size(static_cast<float>(w), static_cast<float>(h)));
    AppContext* context = AppContext::sharedContext();
    const AppUIDefinition& m = *metrics;
    float x0 = static_cast<float>(w / 2);
    float c = static_cast<float>(static_cast<int>(0.45 * m.menuButtonWidth));
    int f = static_cast<int>(0.8 * m.buttonFontSize);
    double q = static_cast<int>(0.75 * m.menuPanelMargin);
    float bw = static_cast<float>(m.menuButtonWidth), bh = static_cast<float>(m.menuButtonHeight);
    int titleFont = titleFontSize(m.titleFontSize, std::strlen(currentSongTitle()));
    titleButton = addButton({.size = {titleRect.size.width, static_cast<float>(m.titleBarHeight)},
                             .at = {x0, static_cast<float>(static_cast<int>(titleRect.origin.y))},
                             .fontSize = titleFont,
                             .trueType = true,
                             .titleColour = true});
    // Done before the icon is looked up below, so the button shows the song's instrument and not
    // one left over from an earlier choice.
    if (context->currentSong) context->setInstrument(context->currentSong->instrument);

    // The rectangle's origin is its centre, so half the height leads to the top edge.
    float bodyTop = bodyRect.origin.y + bodyRect.size.height / 2;
    float y1 = static_cast<float>(static_cast<int>(bodyTop - f / 2.0));
    // A caption, not a control: command -1 makes it inert and the last value turns off the bar
    // under the text. The values are positional and must follow the field order of PanelButton.
    addButton({AppContext::LOCALIZE_STRING("Music Instrument", "Music Instrument"),
               {3 * bw, bh},
               nullptr,
               {x0, y1},
               -1,
               f,
               true,
               true,
               nullptr,
               false});
    selectionBox = MySpriteEx::create("selected_box.png");
    // The picture may be missing, so later uses check for null too. The box gets its position in
    // updateButtonByInstrument, once the instrument button exists.
    if (selectionBox) {
        selectionBox->fitToHeight(static_cast<int>(c));
        addChild(selectionBox);
    }
    float y2 = static_cast<float>(static_cast<int>(y1 - 1.5 * q));
    const char* icon = AppContext::getInstrumentIcon(context->getInstrument());
    instrumentButton = addButton({nullptr, {c, c}, icon, {x0, y2}, 98, f, false, false, this});
    // Marks a tap on this button: playCommand opens the picker for a negative parameter, whereas
    // the picker reports 98 with an instrument id.
    instrumentButton->param = -1;

    float y3 = static_cast<float>(static_cast<int>(y2 - 0.8 * c));
    addButton({AppContext::LOCALIZE_STRING("Play Style", "Play Style"),
               {3 * bw, bh},
               nullptr,
               {x0, y3},
               -1,
               f,
               true,
               true,
               nullptr,
               false});
    float y4 = static_cast<float>(static_cast<int>(y3 - 0.8 * q));
    // Both buttons are c wide, so with c = 100 the gap between them is 100 for language 0 and 40
    // for the others.
    float spread = context->language == 0 ? c : 0.7f * c;
    // The two style buttons start empty; updateButtonByPlayLevel writes their text and marks.
    freeStyleButton = addButton({"", {c, bh}, nullptr, {x0 - spread, y4}, 20, f, true, false, this});
    keyboardButton = addButton({"", {c, bh}, nullptr, {x0 + spread, y4}, 21, f, true, false, this});
    updateButtonByPlayLevel();
    updateButtonByInstrument();

    stage::Size wide(static_cast<float>(static_cast<int>(180 * m.uiScale)), bh);
    float y5 = static_cast<float>(static_cast<int>(y4 - 0.5 * q - bh));
    // Targets the menu itself, so that playCommand can store the choices before the scene hears of
    // them.
    addButton({AppContext::LOCALIZE_STRING("Play", "Play"),
               wide,
               kButtonPicture,
               {x0, y5},
               4,
               0,
               false,
               false,
               this});
    addButton({AppContext::LOCALIZE_STRING("learn_play", "Learn"),
               wide,
               kButtonPicture,
               {x0, static_cast<float>(static_cast<int>(y5 - 1.45 * bh))},
               6,
               0,
               false,
               false,
               this});
}

void PlayModeMenu::setTitle(const char* title) {
    titleButton->setText(title ? title : "");
}

void PlayModeMenu::updateButtonByPlayLevel() {
    // Nothing to update before setMenuSize has run. It creates the two style buttons together, so
    // one check covers both.
    if (!freeStyleButton) return;
    AppContext* context = AppContext::sharedContext();
    bool keyboard = context->keyboardPlayStyle == 1;
    const char* free = AppContext::LOCALIZE_STRING("Free Style", "Free Style");
    // The second style's name depends on the instrument, which is why updateButtonByInstrument
    // ends by calling this method.
    const char* second = context->getInstrument() == kDrumKit
                             ? AppContext::LOCALIZE_STRING("Drum Kit", "Drum Kit")
                             : AppContext::LOCALIZE_STRING("Keyboard", "Keyboard");
    freeStyleButton->setText(styleText(!keyboard, free).c_str());
    keyboardButton->setText(styleText(keyboard, second).c_str());
}

void PlayModeMenu::updateButtonByInstrument() {
    if (!instrumentButton) return;
    if (selectionBox) selectionBox->setPosition(instrumentButton->getPosition());
    const char* icon = AppContext::getInstrumentIcon(AppContext::sharedContext()->getInstrument());
    instrumentButton->setButtonImageFile(icon, icon);
    updateButtonByPlayLevel();
}

void PlayModeMenu::selectInstrument(int id) {
    AppContext::sharedContext()->setInstrument(id);
}

void PlayModeMenu::showInstrumentList(bool show) {
    if (!show) {
        // The parent's child list holds the picker, so the pointer is cleared together with the
        // removal. A null pointer also means closed, which lets the next call open a new one.
        if (instrumentList) instrumentList->removeFromParentAndCleanup(true);
        instrumentList = nullptr;
        return;
    }
    if (instrumentList) return;
    stage::Size window = stage::Director::shared()->getWinSize();
    int side = static_cast<int>(110 * metrics->uiScale);
    stage::Size size(0.9f * window.width, static_cast<float>(side));
    // Centres the strip: a 1000 x 600 window at scale 1 gives a size of 900 x 110 and an origin of
    // (50, 245).
    stage::Vec2 origin((window.width - size.width) / 2, window.height / 2 - static_cast<float>(side / 2));
    instrumentList = InstrumentListLayer::create(size, origin, true, kPickerOpacity);
    if (!instrumentList) return;
    instrumentList->setTouchEnabled(true);
    instrumentList->setDelegate(this);
    AppContext* context = AppContext::sharedContext();
    // The list selects by position, not by instrument id, hence the conversion.
    instrumentList->setListSelectedIndex(AppContext::getIndexByInstrument(context->getInstrument()));
    addChild(instrumentList, kPickerZ);
}

// Sends the command but does not remove the menu; that is left to the receiver.
void PlayModeMenu::exitMenu(int command) {
    sendToCommandTarget(command);
}

void PlayModeMenu::playCommand(int command, int param) {
    AppContext* context = AppContext::sharedContext();
    switch (command) {
        case 4:
        case 6:
            // Learn gives 4; Play gives 2 when non-stop play is on and 1 otherwise.
            context->autoPlayMode = command == 6 ? 4 : context->isNonStopPlay() ? 2 : 1;
            // Keeps the choice with the song, since setMenuSize resets the instrument from there.
            // It comes before exitMenu so the receiver of 107 already finds it stored.
            if (context->currentSong) context->currentSong->instrument = context->getInstrument();
            exitMenu(107);
            break;
        case 20:
        case 21:
            // Maps 20 to style 0 and 21 to style 1, the value that updateButtonByPlayLevel marks
            // as keyboard.
            context->keyboardPlayStyle = command - 20;
            updateButtonByPlayLevel();
            break;
        case 98:
            if (param < 0) {
                showInstrumentList(true);
            } else if (!InstrumentListLayer::isInstrumentLocked(param)) {
                // A locked instrument only reports its id; it is not taken.
                selectInstrument(param);
                showInstrumentList(false);
                // Runs after selectInstrument because it reads the icon and the second style's
                // name from the context.
                updateButtonByInstrument();
            }
            break;
        case 100:
            showInstrumentList(false);
            break;
        default:
            break;
    }
}

void PlayModeMenu::onTapOutside() {
    // Goes past playCommand, so autoPlayMode and the song's instrument stay as they were, though a
    // style or instrument already picked remains in the context.
    sendToCommandTarget(4);
}
