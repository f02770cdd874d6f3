// The strip of list buttons at the left of the online song browser: local albums, downloaded
// songs and the server lists; it lights the button of the list asked for and passes the command on.
#include "SongToolbar.h"

#include <algorithm>
#include <span>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MySpriteEx.h"

namespace {

// Builds a column of buttons from the context's settings and relays their taps. Each list button
// is kept in an array at the slot its command has in kCommands, and wiring, lighting and lookup
// all go through that array. A tap reaches playCommand here first, which moves the highlight and
// then calls the receiver. setCommandDeletegate has to run after init, since it sets the target on
// the buttons that exist at that time.
const stage::Color3B kYellow{255, 255, 128};
const stage::Color3B kCyan{0, 255, 255};
constexpr uint8_t kSeparatorOpacity = 85;
constexpr int kSelected = 75;
constexpr int kDownloaded = 88;

// A server list's button.
struct ListButton {
    const char* key;   // localisation key
    const char* text;  // text without a translation
    int command;       // sent on a tap
};
const ListButton kServerLists[] = {{"Newest", "Newest", 66}, {"Most Downloaded", "Most Downloaded", 67}};
// Takes the place of kServerLists in review mode. The commands in both tables must also appear in
// kCommands, because that is where their buttons get a slot.
const ListButton kReviewLists[] = {
    {"Passed Song", "上线歌曲", 66}, {"Waiting Confirm", "等待审核", 87}, {"All Song", "All Song", 78}};

// Slot of `command` in the button table, or the table's size.
size_t slotOf(int command) {
    auto at = std::find(SongToolbar::kCommands.begin(), SongToolbar::kCommands.end(), command);
    return static_cast<size_t>(at - SongToolbar::kCommands.begin());
}

}  // namespace

SongToolbar* SongToolbar::create(int width, int height) {
    SongToolbar* toolbar = new SongToolbar();
    toolbar->width = width;
    toolbar->height = height;
    if (!toolbar->init()) {
        delete toolbar;
        return nullptr;
    }
    toolbar->autorelease();
    return toolbar;
}

bool SongToolbar::init() {
    if (!Layer::init()) return false;
    // Must come before setupUI, which reads the UI scale from it.
    metrics = AppContext::sharedContext()->sharedAppUIDef();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setupUI();
    return true;
}

MyButton* SongToolbar::getButton(int command) const {
    size_t slot = slotOf(command);
    // Null has two causes: the command has no slot, or its slot was not filled. Command 69, for
    // example, has a slot but neither table makes a button for it.
    return slot < buttons.size() ? buttons[slot] : nullptr;
}

MyButton* SongToolbar::makeButton(const char* text, int size, const stage::Color3B& colour, bool underline,
                                  float x, float y) {
    MyButton* button = MyButton::create();
    button->useTrueType = true;
    stage::Rect rect(0, 0, static_cast<float>(buttonWidth), static_cast<float>(buttonHeight));
    button->setButton(text, size, rect, nullptr, nullptr, colour, underline, false);
    button->setPosition(x, y);
    addChild(button);
    return button;
}

// The slot is used unchecked, so the command must be one of kCommands. The font is cut to a whole
// number: 30 becomes 27, and 25 becomes 22.
void SongToolbar::makeListButton(const char* key, const char* text, int command, float y) {
    MyButton* button = makeButton(AppContext::LOCALIZE_STRING(key, text), static_cast<int>(fontSize * 0.9f),
                                  kYellow, true, static_cast<float>(width / 2), y);
    button->command = command;
    buttons[slotOf(command)] = button;
}

// Captions are ordinary buttons, but they get no command and stay out of the array, so they are
// neither wired nor lit. The key also serves as the text when there is no translation.
void SongToolbar::makeCaption(const char* key, float y) {
    float x = static_cast<float>(width / 2 - static_cast<int>(20 * metrics->uiScale));
    makeButton(AppContext::LOCALIZE_STRING(key, key), static_cast<int>(fontSize * 0.7f), kCyan, false, x, y);
}

void SongToolbar::setupUI() {
    removeAllChildren();
    // The array does not own its buttons; after the children are removed, old pointers in it could
    // dangle, and slots not filled below must read as null.
    buttons.fill(nullptr);
    AppContext* context = AppContext::sharedContext();
    float s = metrics->uiScale;
    buttonWidth = static_cast<int>(185 * 1.1 * s);
    buttonHeight = static_cast<int>(42 * s);
    fontSize = static_cast<int>(30 * s);
    // Applied to the size already cut: at UI scale 1, 30 becomes 25.
    if (context->language == 0) fontSize = static_cast<int>(fontSize * 0.85f);
    float step = 2.0f * static_cast<float>(buttonHeight);
    int line = static_cast<int>(2 * s);
    if (MySpriteEx* separator = MySpriteEx::create("linesolid_h.png")) {
        separator->setSize(line, static_cast<int>(height * 0.95f));
        separator->setOpacity(kSeparatorOpacity);
        separator->setPosition(static_cast<float>(width - 2 * line), static_cast<float>(height) / 2);
        addChild(separator);
    }
    // y runs downward from here, one step being two button heights. With a height of 768 at scale
    // 1, "Local" is at 726, "Selected" at 642, "My Downloaded" at 558, "Online" at 482 and the
    // first server list at 398.
    float y = static_cast<float>(height - buttonHeight);
    makeCaption("Local", y);
    y -= step;
    makeListButton("Selected", "Selected", kSelected, y);
    // Lights the starting list directly, without sending its command to anyone.
    buttons[slotOf(kSelected)]->setHightlight(true);
    if (context->onlineFeatures && context->appId != 6 && context->appId != 7) {
        y -= step;
        makeListButton("MyDownloaded", "My Downloaded", kDownloaded, y);
        y = static_cast<float>(static_cast<int>(y - step * 0.9f));
        makeCaption("Online", y);
        // A span lets one loop serve both tables, although they differ in length.
        std::span<const ListButton> lists(kServerLists);
        if (context->reviewMode) lists = kReviewLists;
        for (const ListButton& entry : lists) {
            y -= step;
            makeListButton(entry.key, entry.text, entry.command, y);
        }
    }
    // The star sits one step below whichever button came last, so it moves up when the online part
    // is left out.
    y -= step;
    if (MySpriteEx* star = MySpriteEx::create("red_star32.png")) {
        star->fitToHeight(static_cast<int>(fontSize * 0.75f));
        star->setPosition(static_cast<float>(width / 2) + fontSize * 2.7f, y + fontSize / 3.0f);
        addChild(star);
    }
}

void SongToolbar::setCommandDeletegate(AppContextDelegate* receiver) {
    // Taps go to the toolbar, not straight to the receiver; otherwise the highlight would not
    // follow them. Slots without a button are skipped.
    for (MyButton* button : buttons)
        if (button) button->setTarget(this);
    delegate = receiver;
}

void SongToolbar::playCommand(int command, int param) {
    // Clearing the whole array first leaves at most one button lit. Command 67 then lights slot 1,
    // while 87, or a command without a button, leaves the strip dark; the receiver still gets the
    // command in each case.
    for (MyButton* button : buttons)
        if (button) button->setHightlight(false);
    if (command != kUnlit)
        if (MyButton* button = getButton(command)) button->setHightlight(true);
    if (delegate) delegate->playCommand(command, param);
}
