// The achievement panel: the player's name (tap to change it), total score, level and the points the
// current level spans, with "OK".
#include "AchievementLayer.h"

#include <cstdio>
#include <string>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MyExtAPIs.h"
#include "RankingListView.h"

namespace {

// Stacks the player's name, score, level and point span as centred text buttons on a modal panel.
// create passes the size to init, which lets setMenuSize read the values from the shared context
// and build the lines. The score and level are read just there, so a change shows after the next
// layout, while updateUI refreshes the name alone. The name button targets the panel and ends in
// playCommand; "OK" is given no target here, and a tap outside sends kResume.
constexpr uint8_t kShade = 200;
const stage::Color3B kCyan{0, 255, 255};
const stage::Color3B kHintColour{200, 200, 200};

int whole(double value) {
    return static_cast<int>(value);
}

}  // namespace

AchievementLayer* AchievementLayer::create(int width, int height) {
    AchievementLayer* panel = new AchievementLayer();
    if (!panel->init(width, height)) {
        // Nothing else owns the panel yet, so a failed one is deleted here. A good one is
        // autoreleased, and the caller must add or retain it to keep it.
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool AchievementLayer::init(int width, int height) {
    if (!initPanel(width, height)) return false;
    setOpacity(kShade);
    modal = true;
    setTouchEnabled(true);
    setMenuSize(width, height);
    return true;
}

void AchievementLayer::setMenuSize(int w, int h) {
    width = w;
    height = h;
    changeWidthAndHeight(static_cast<float>(w), static_cast<float>(h));
    // Every line is made anew below and the four button pointers are overwritten, so pointers
    // taken from the getters before a relayout must not be used after it.
    removeAllChildren();
    AppContext* context = AppContext::sharedContext();
    float s = metrics->uiScale;
    // whole cuts the fraction at both steps: at a scale of 1, 203.5 becomes 203, then 304.5
    // becomes 304.
    float bw = static_cast<float>(whole(1.5 * whole(203.5 * s)));
    float bh = static_cast<float>(whole(42 * s));
    float g = static_cast<float>(whole(60 * s));
    int f = whole(30 * s);
    // At a scale of 1 and a height of 600 this is 300 + 165 = 465. The lines follow 60 apart down
    // to 225, and "OK" stands at 135.
    float y0 = static_cast<float>(whole(h / 2)) + 2.75f * g;
    const stage::Color3B& text = metrics->buttonTextColour;
    titleButton = addLine(AppContext::LOCALIZE_STRING("Archievement", "Archievement"), 2 * bw, 2.5f * f,
                          whole(1.2 * f), kCyan, y0, -1, Face::BitmapUnderlined);
    nameButton =
        addLine(context->getUserName().c_str(), bw, bh, 0, text, y0 - g, kRename, Face::TrueTypeUnderlined);
    nameButton->setTarget(this);
    int total = context->getUserScore();
    std::string score =
        std::string(AppContext::LOCALIZE_STRING("Score", "Score")) + " : " + std::to_string(total);
    scoreButton = addLine(score.c_str(), bw, bh, 0, text, y0 - 2 * g, -1, Face::Bitmap);
    int level = context->getCurrentLevelByScore(total);
    addLine(RankingListView::levelText(level).c_str(), bw, bh, 0, text, y0 - 3 * g, -1, Face::Bitmap);
    char next[160];
    // A translation must keep a single %d, as one int is passed. Text beyond 159 bytes is cut to
    // fit the buffer.
    std::snprintf(next, sizeof next,
                  AppContext::LOCALIZE_FORMAT("next_level", "Need to earn %d points to next level"),
                  context->getScoreByLevel(level + 1) - context->getScoreByLevel(level));
    addLine(next, 2 * bw, bh, whole(0.6 * f), kHintColour, y0 - 4 * g, -1, Face::TrueType);
    okButton = addLine(AppContext::LOCALIZE_STRING("OK", "OK"), bw, bh, 0, text,
                       static_cast<float>(whole(y0 - 4 * g - 1.5 * g)), kOk, Face::BitmapUnderlined);
}

MyButton* AchievementLayer::addLine(const char* text, float w, float h, int fontSize,
                                    const stage::Color3B& colour, float y, int command, Face face) {
    MyButton* button = MyButton::create();
    button->useTrueType = face == Face::TrueType || face == Face::TrueTypeUnderlined;
    bool underline = face == Face::BitmapUnderlined || face == Face::TrueTypeUnderlined;
    stage::Rect rect(0, 0, w, h);
    button->setButton(text, fontSize, rect, nullptr, nullptr, colour, underline, false);
    button->command = command;
    button->setPosition(width / 2.0f, y);
    addChild(button);
    return button;
}

void AchievementLayer::setTitle(const char* text) {
    if (titleButton && text) titleButton->setText(text);
}

void AchievementLayer::updateUI() {
    if (nameButton) nameButton->setText(AppContext::sharedContext()->getUserName().c_str());
}

void AchievementLayer::playCommand(int command, int param) {
    (void)param;
    if (command != kRename) return;
    AppContext* context = AppContext::sharedContext();
    // A name the player never chose is not offered for editing: the dialog then starts empty.
    std::string current = context->isUserNameSet() ? context->getUserName() : std::string();
    myextapis::MyExtAPIs::inputUserNameDialog(current.c_str());
}

void AchievementLayer::onTapOutside() {
    sendToCommandTarget(kResume);
}
