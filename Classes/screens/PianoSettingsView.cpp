// The options screen: with non-stop play the sound test alone, else a page menu of the sound test,
// the tap option and the notification switch.
#include "PianoSettingsView.h"

#include <string>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MyExtAPIs.h"
#include "MySpriteEx.h"
#include "MyUserDataUtils.h"
#include "SceneManager.h"
#include "play/TutorialScene.h"
#include "stage/Layer.h"
#include "stage/Scene.h"
#include "stage/UserDefault.h"

namespace {

const stage::Color3B kYellow{255, 255, 128};
// Cyan marks the description, which only informs; yellow marks the captions and choices that send
// a real command when tapped.
const stage::Color3B kCyan{0, 255, 255};
constexpr uint8_t kSeparatorOpacity = 85;
constexpr int kFromBottom = 8;  // the start menu moves in from the bottom

// The choice mark and its text.
std::string marked(bool on, const char* key, const char* defaultText) {
    // The string is returned by value, so callers pass its c_str() within the same statement,
    // while the temporary still lives.
    return std::string(on ? "[X]  " : "[  ]  ") + AppContext::LOCALIZE_STRING(key, defaultText);
}

}  // namespace

// If the view cannot be made, the caller still gets a scene, but one with no child.
stage::Scene* PianoSettingsView::scene() {
    stage::Scene* scene = stage::Scene::create();
    if (PianoSettingsView* view = create()) scene->addChild(view);
    return scene;
}

PianoSettingsView* PianoSettingsView::create() {
    PianoSettingsView* view = new PianoSettingsView();
    // A failed init deletes the view here, before autorelease, so no pool is left holding a dead
    // pointer.
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

PianoSettingsView::~PianoSettingsView() {
    AppContext* context = AppContext::sharedContext();
    // The next screen may already have registered itself, so the target is cleared only while it
    // still points here; otherwise its registration would be lost.
    if (context->commandTarget == this) context->commandTarget = nullptr;
}

bool PianoSettingsView::init() {
    stage::Size window = getWinSize();
    if (!LayerColor::init(stage::Color4B{0, 0, 0, 255}, window.width, window.height)) return false;
    AppContext::sharedContext()->commandTarget = this;
    showBackKey(true, kBack);
    backButton->setTarget(this);
    showTitle(true, AppContext::LOCALIZE_STRING("Options", "Options"));
    setTouchEnabled(true);
    setKeypadEnabled(true);
    makeLayout();
    // The first page is opened through the same command the menu sends. It must follow makeLayout,
    // which creates the page area that showTestSound empties and fills.
    playCommand(kSoundTest, 0);
    return true;
}

float PianoSettingsView::captionFont() const {
    // The scaled size is cut to a whole number before the language factor is applied: scale 1.5
    // gives 45, and 38.25 for language 0.
    float f = static_cast<float>(static_cast<int>(30 * metrics->uiScale));
    return AppContext::sharedContext()->language == 0 ? f * 0.85f : f;
}

void PianoSettingsView::makeLayout() {
    stage::Size window = getWinSize();
    float s = metrics->uiScale;
    float tb = static_cast<float>(titleBarHeight);
    // Zero stands for "no page menu" as well as a width: the page area then starts at x 0 and the
    // function returns before the separator and captions. With scale 1.5 and a 1280 wide window,
    // the menu takes 300 and the page 980.
    menuWidth = AppContext::sharedContext()->isNonStopPlay() ? 0 : static_cast<int>(200 * s);
    contentWidth = static_cast<int>(window.width) - menuWidth;
    contentHeight = static_cast<int>(window.height - tb);
    content = stage::Layer::create();
    content->setPosition(static_cast<float>(menuWidth), 0);
    addChild(content);
    if (menuWidth == 0) return;
    if (MySpriteEx* line = MySpriteEx::create("linesolid_h.png")) {
        // The height gives up 1.2 title bars and the position below drops by 0.6, half of that.
        // With a centred anchor the lower end therefore stays at 0.025 of the window height, and
        // only the upper end makes room for the title bar.
        line->setSize(static_cast<int>(3 * s), static_cast<int>(0.95f * window.height - 1.2f * tb));
        line->setOpacity(kSeparatorOpacity);
        line->setPosition(static_cast<float>(menuWidth),
                          static_cast<float>(static_cast<int>(window.height / 2)) - 0.6f * tb);
        addChild(line);
    }
    struct Page {
        const char* key;  // localisation key of the caption
        int command;      // page it opens
    };
    // Table order is the order on screen, from top to bottom. Each key is also passed as the
    // default text.
    const Page pages[] = {
        {"test_sound", kSoundTest}, {"Play Option", kTapOption}, {"Notification", kNotification}};
    // Both products are cut to whole numbers: scale 1.5 gives a button height of 63 and a step of
    // 157.
    float step = static_cast<float>(static_cast<int>(2.5f * static_cast<float>(static_cast<int>(42 * s))));
    float x = static_cast<float>(menuWidth / 2);
    // Counting from 1 puts the first caption one step below 0.85 of the window height: at 720 high
    // with a step of 157, the rows sit at 455, 298 and 141. The bound must match the length of the
    // table.
    for (int k = 1; k <= 3; ++k) {
        const Page& page = pages[k - 1];
        addTextButton(
            this, AppContext::LOCALIZE_STRING(page.key, page.key), 0.9f * captionFont(), kYellow, true,
            {x, static_cast<float>(static_cast<int>(0.85f * window.height)) - static_cast<float>(k) * step},
            page.command, 0);
    }
}

// The parent is what keeps the button after this call; the returned pointer is a plain one and is
// good only until the parent drops its children.
MyButton* PianoSettingsView::addTextButton(stage::Node* parent, const char* text, float fontSize,
                                           const stage::Color3B& colour, bool underline,
                                           const stage::Vec2& at, int command, int param) {
    float s = metrics->uiScale;
    MyButton* button = MyButton::create();
    button->useTrueType = true;
    stage::Rect rect(0, 0, static_cast<float>(static_cast<int>(203.5f * s)),
                     static_cast<float>(static_cast<int>(42 * s)));
    // The font size loses its fraction here: 0.9 x 45 = 40.5 becomes 40.
    button->setButton(text, static_cast<int>(fontSize), rect, nullptr, nullptr, colour, underline, false);
    button->command = command;
    button->param = param;
    button->setTarget(this);
    button->setPosition(at);
    parent->addChild(button);
    return button;
}

// Emptying the page area invalidates the three button pointers of the page before, so all three
// are set again here. The choices carry parameters 1 and 2, which playCommand tells apart from the
// 0 that opens a page. Their captions are provisional: the matching update method writes the marks
// straight after.
void PianoSettingsView::buildChoicePage(const char* descriptionText, int command) {
    content->removeAllChildren();
    float cw = static_cast<float>(contentWidth);
    float ch = static_cast<float>(contentHeight);
    float bh = static_cast<float>(static_cast<int>(42 * metrics->uiScale));
    // For a page 980 wide the choices start at x 245 and the description 98 further left, at 147.
    // With a gap of 157 the description lies 314 above the middle, the first choice 157 above it
    // and the second on it.
    float b = static_cast<float>(static_cast<int>(0.25f * cw));
    float f = captionFont();
    float gap = static_cast<float>(static_cast<int>(2.5f * bh));
    // Command -1 matches no case of playCommand, so tapping the description changes nothing.
    description = addTextButton(content, descriptionText, 0.8f * f, kCyan, false,
                                {b - 0.1f * cw, ch / 2 + 2 * gap}, -1, 0);
    // Anchoring at the left edge, here and for the choices, keeps the texts flush left whatever
    // their length.
    description->setAnchorPoint({0, 0.5f});
    description->setButtonTextAlign({0, 0.5f});
    firstChoice = addTextButton(content, "[ ]  ", 0.9f * f, kYellow, false, {b, gap + ch / 2}, command, 1);
    secondChoice = addTextButton(content, "[ ]  ", 0.9f * f, kYellow, false, {b, ch / 2}, command, 2);
    for (MyButton* choice : {firstChoice, secondChoice}) {
        choice->setAnchorPoint({0, 0.5f});
        choice->setButtonTextAlign({0, 0.5f});
    }
}

void PianoSettingsView::showTestSound() {
    content->removeAllChildren();
    // The buttons went with the old page. Nulling the pointers lets the update methods see that no
    // choice page is up instead of writing to removed buttons.
    description = firstChoice = secondChoice = nullptr;
    if (TutorialScene* test = TutorialScene::create(contentWidth, contentHeight, false))
        content->addChild(test);
}

void PianoSettingsView::showTapPlayButton() {
    buildChoicePage(
        AppContext::LOCALIZE_STRING("Play Option Des", "Only play notes when tap inside the note"),
        kTapOption);
}

void PianoSettingsView::updateButtonTapPlay() {
    // Null while the sound test is shown. Testing one pointer is enough, since both choices are
    // set and cleared together.
    if (!firstChoice) return;
    // A key never stored reads as 0, so "inside" is the default.
    bool inside = stage::UserDefault::shared()->getIntegerForKey(kTapKey, 0) == 0;
    firstChoice->setText(marked(inside, "Play Tap inside", "Only when tap inside").c_str());
    secondChoice->setText(marked(!inside, "Play Tap anywhere", "Play when tap anywhere").c_str());
}

void PianoSettingsView::showNotificationSettings() {
    buildChoicePage(
        AppContext::LOCALIZE_STRING("notification_desc", "Receive the message and get FREE songs every day"),
        kNotification);
}

void PianoSettingsView::updateButtonNotification() {
    if (!firstChoice) return;
    // The state is read back rather than taken from the tapped choice, so the marks show the
    // setting in force.
    bool allowed = myextapis::MyExtAPIs::isGcmEnable();
    firstChoice->setText(marked(allowed, "Allow", "Allow").c_str());
    secondChoice->setText(marked(!allowed, "Not Allow", "Not Allow").c_str());
}

// Each choice page has one command for two uses: parameter 1 or 2 stores a choice and leaves the
// page standing, while another value builds the page. Both ways end in the update method, which
// sets the marks.
void PianoSettingsView::playCommand(int command, int param) {
    switch (command) {
        case kBack:
            SceneManager::startMenu(kFromBottom);
            break;
        case kSoundTest:
            showTestSound();
            break;
        case kNotification:
            if (param == 1 || param == 2)
                myextapis::MyExtAPIs::setGcmEnable(param == 1);
            else
                showNotificationSettings();
            updateButtonNotification();
            break;
        case kTapOption:
            if (param == 1 || param == 2) {
                // The parameter is one above the stored value: 1 stores 0 (inside), 2 stores 1
                // (anywhere). The store is set first so that the save that follows comes after the
                // change.
                stage::UserDefault::shared()->setIntegerForKey(kTapKey, param - 1);
                MyUserDataUtils::saveSettingsToFile();
            } else {
                showTapPlayButton();
            }
            updateButtonTapPlay();
            break;
        default:
            break;
    }
}

void PianoSettingsView::keyBackClicked() {
    playCommand(kBack, 0);
}

void PianoSettingsView::keyMenuClicked() {
    playCommand(kBack, 0);
}
