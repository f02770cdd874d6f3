// The help panel: the levels and scores at which songs and instruments open, and "Close".
#include "FreeSongDetails.h"

#include <cstdio>
#include <vector>

#include "AlbumList.h"
#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MySpriteEx.h"
#include "MyTableView.h"
#include "stage/Director.h"

namespace {

constexpr uint8_t kShade = 220;
constexpr uint8_t kBoxOpacity = 180;
const stage::Color3B kCyan{0, 255, 255};
const stage::Color3B kWhite{255, 255, 255};

// Cuts toward zero, so sizes built from it come out as whole units, rounded down for the positive
// values used here.
int whole(double value) {
    return static_cast<int>(value);
}

stage::Size windowSize() {
    return stage::Director::shared()->getWinSize();
}

}  // namespace

// The panel is autoreleased, so the caller has to add it to a parent or retain it. A failed init
// is deleted directly, before it ever enters the pool.
FreeSongDetails* FreeSongDetails::create() {
    FreeSongDetails* panel = new FreeSongDetails();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool FreeSongDetails::init() {
    stage::Size window = windowSize();
    if (!initPanel(static_cast<int>(window.width), static_cast<int>(window.height))) return false;
    setOpacity(kShade);
    modal = true;
    setTouchEnabled(true);
    makeLayout();
    return true;
}

void FreeSongDetails::makeLayout() {
    stage::Size window = windowSize();
    float W = window.width, H = window.height;
    float s = metrics->uiScale;
    // A portrait or square window gets a square box from its width; a landscape one is sized from
    // its height. At 1024 x 768 the height is 729 (from 729.6) and the width 838 (from 838.35).
    if (W <= H) {
        boxHeight = boxWidth = whole(0.95 * W);
    } else {
        boxHeight = whole(0.95 * H);
        boxWidth = whole(1.15 * boxHeight);
    }
    if (MySpriteEx* box = MySpriteEx::create("box_512x512.png")) {
        box->setSize(boxWidth, boxHeight);
        box->setPosition(W / 2, H / 2);
        box->setOpacity(kBoxOpacity);
        addChild(box);
    }
    // The text column starts 80% of the way from the box's centre to its left edge: for a box 838
    // wide, 335.2 left of the window's centre.
    left = W / 2 - 0.8f * boxWidth / 2;
    // Truncated twice: at a UI scale of 1.5, 30 x 1.5 gives 45, and 0.75 x 45 = 33.75 gives 33.
    // The pitch between lines is then 52.8.
    fontSize = whole(0.75 * whole(30 * s));
    float pitch = 1.6f * fontSize;
    // Starts just under the box's top edge; y grows upwards here, so each further line subtracts
    // from it.
    float y = static_cast<float>(whole(H / 2 + boxHeight / 2.0 - 1.3 * whole(35 * s)));
    MyButton* title = MyButton::create();
    title->useTrueType = true;
    stage::Rect rect(0, 0, static_cast<float>(boxWidth), static_cast<float>(whole(42 * s)));
    title->setButton(
        AppContext::LOCALIZE_STRING("Free Song Details_title", "How to earn more songs & instruments:"),
        fontSize, rect, nullptr, nullptr, kCyan, false, false);
    title->setAnchorPoint({0, 0.5f});
    title->setPosition(left, y);
    addChild(title);
    y -= 1.5f * fontSize;
    addLine(AppContext::LOCALIZE_STRING("Free Song Details_songs", ""), left, y, 0.6f * fontSize, false);
    AppContext* context = AppContext::sharedContext();
    // The album list and the instrument list exclude each other through instrumentChoice, so both
    // can start one pitch below the songs line. When instrumentChoice is off and another condition
    // fails, neither is drawn.
    if (!context->instrumentChoice && context->unlockMode == 3 && context->appId != 6 && context->appId != 7)
        y = addAlbumLines(y - pitch, pitch);
    if (context->instrumentChoice) addInstrumentLines(y - pitch, pitch);
    closeButton = MyButton::create();
    closeButton->useTrueType = true;
    // The panel is its own button's target: kClose comes back to playCommand, which leaves through
    // exitLayer.
    closeButton->setTarget(this);
    stage::Rect closeRect(0, 0, static_cast<float>(0.7 * whole(203.5 * s)),
                          static_cast<float>(whole(42 * s)));
    closeButton->setButton(AppContext::LOCALIZE_STRING("Close", "Close"), 0, closeRect, nullptr, nullptr,
                           metrics->buttonTextColour, true, false);
    closeButton->command = kClose;
    closeButton->setPosition(W / 2 + 0.7f * boxWidth / 2, H / 2 - 0.8f * boxHeight / 2);
    addChild(closeButton);
}

// The return value is the y of the last line drawn: three albums from 500 with a pitch of 40 sit
// at 500, 460 and 420, and 420 is returned. An empty list gives the start plus one pitch.
float FreeSongDetails::addAlbumLines(float y, float pitch) {
    AppContext* context = AppContext::sharedContext();
    int total = context->getUserScore();
    AlbumList albums;
    albums.loadAlbumList();
    for (unsigned i = 0; i < albums.albums.count(); ++i) {
        // Levels count from 1 while the list counts from 0, so the first album is shown with the
        // score of level 1.
        int number = static_cast<int>(i) + 1;
        int score = context->getScoreByLevel(number);
        char text[256];
        // A long title is cut to what fits the buffer, which can also cost the level and score
        // that follow it.
        std::snprintf(text, sizeof text, "-- %s : L%d - %d", albums.albums.at(i)->title.c_str(), number,
                      score);
        addLine(text, left, y, static_cast<float>(fontSize), total >= score);
        y -= pitch;
    }
    return y + pitch;
}

float FreeSongDetails::addInstrumentLines(float y, float pitch) {
    AppContext* context = AppContext::sharedContext();
    int total = context->getUserScore();
    // Any language other than 0 selects the same second set of group levels.
    int chinese = context->language != 0 ? 1 : 0;
    addLine(
        AppContext::LOCALIZE_STRING("Free instrument Details_title", "2) The score to unlocked instrument:"),
        left, y, static_cast<float>(fontSize), false);
    float f = static_cast<float>(fontSize);
    float side = 1.8f * f;
    for (int g = 0; g < AppContext::getInstrumentGroupCount(); ++g) {
        // Each group takes two pitches, stepped before drawing: with the title at 500 and a pitch
        // of 40, the first group's text is at 460 and its icons at 420, the second's at 380 and
        // 340. The y returned is therefore that of the last icon row.
        y -= pitch;
        int level = AppContext::getInstrumentGroupLevel(chinese, g);
        int score = context->getScoreByLevel(level);
        char text[160];
        // The localized text is itself the format, so every translation must keep two int
        // conversions, level first and score second.
        std::snprintf(text, sizeof text,
                      AppContext::LOCALIZE_FORMAT("Level & Score:", "   - Level & Score: L%d - %d"), level,
                      score);
        addLine(text, left, y, f, total >= score);
        y -= pitch;
        std::vector<int> rows = AppContext::getInstrumentGroupByIndex(g);
        for (size_t i = 0; i < rows.size(); ++i) {
            const char* icon = AppContext::getInstrumentIcon(AppContext::getInstrumentByIndex(rows[i]));
            // A skipped instrument still counts in i, so its place in the row stays empty.
            if (!icon) continue;
            MyButton* button = MyButton::create();
            stage::Rect rect(0, 0, side, side);
            button->setButton(nullptr, 0, rect, icon, icon, metrics->buttonTextColour, false, false);
            float index = static_cast<float>(i);
            // Icons are 2 x f apart: with a font size of 20 they are 36 wide, 4 apart, and placed
            // at left + 36, left + 76 and so on.
            button->setPosition(left + index * 0.2f * f + (index + 1) * side, y);
            addChild(button);
        }
    }
    return y;
}

void FreeSongDetails::addLine(const std::string& text, float x, float y, float size, bool unlocked) {
    const std::string& font = AppContext::sharedContext()->fontName;
    MyTableView::addLabel(this, text, font, size, kWhite, {x, y}, 0);
    // The mark has a fixed column, a quarter of the box's width right of the window's centre, so
    // the marks line up whatever the length of the text.
    if (unlocked)
        MyTableView::addLabel(this, AppContext::LOCALIZE_STRING("[Unlocked]", "[Unlocked]"), font, size,
                              kCyan, {windowSize().width / 2 + boxWidth / 4.0f, y}, 0);
}

void FreeSongDetails::playCommand(int command, int param) {
    (void)param;
    if (command == kClose) exitLayer(kClosed);
}

void FreeSongDetails::exitLayer(int command) {
    // The receiver may drop the last reference to the panel while this call still runs.
    retain();
    // The panel leaves its parent before the receiver hears of it, so the receiver can already
    // open something else in its place. A negative command removes the panel silently.
    removeFromParent();
    if (command >= 0) {
        // The opener takes precedence; the shared command target is only the fallback when no
        // opener was set.
        AppContextDelegate* receiver = opener ? opener : AppContext::sharedContext()->commandTarget;
        if (receiver) receiver->playCommand(command, 0);
    }
    release();
}
