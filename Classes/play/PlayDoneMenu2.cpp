// The result panel of a game-mode run.
#include "PlayDoneMenu2.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "SongItem.h"

namespace {

// Shows the outcome of a run and books its score. init makes only the frame, because the rows
// depend on the result; setPlayScore then stores the new total, builds the layout and fills the
// labels, so it must come before setTitle. After a pass, update animates the score label from the
// old total to the new one. That animation is display only, since the total is already stored when
// it starts.
constexpr char kButtonPicture[] = "frame_256.png";
constexpr double kCountStart = 1.0;  // seconds before the count-up
constexpr double kCountEnd = 2.5;    // seconds when the final total shows
constexpr double kCountStep = 0.05;  // seconds between shown numbers

}  // namespace

PlayDoneMenu2* PlayDoneMenu2::create(int w, int h) {
    return stage::createAutoreleased<PlayDoneMenu2>(w, h);
}

bool PlayDoneMenu2::init(int w, int h) {
    if (!initPanel(w, h)) return false;
    elapsed = 0;
    addFrame(0.9, 1.0);
    // Modal, so the scene's pause button and lanes under it take no touches after the end.
    modal = true;
    setTouchEnabled(true);
    return true;
}

// Call it once per run: each call adds the score again and adds another set of buttons.
void PlayDoneMenu2::setPlayScore(bool pass, int score) {
    passed = pass;
    elapsed = 0;
    AppContext* context = AppContext::sharedContext();
    oldTotal = context->getUserScore();
    // A negative score can lower the total but not below zero: 100 with a score of -150 gives 0.
    newTotal = std::max(oldTotal + score, 0);
    context->setUserScore(newTotal);
    stepTime = 0;
    // Needs passed to be set already, as it decides which rows exist, and must precede the setText
    // calls because it creates the labels.
    setMenuSize(width, height);
    if (passed) {
        resultLabel->setText(AppContext::LOCALIZE_STRING("GAME PASSED", "!!!! PASSED !!!!"));
        displayNewScoreInfo();
        scheduleUpdate();
    } else {
        resultLabel->setText(AppContext::LOCALIZE_STRING("GAME FAILED", "!!!! FAILED !!!!"));
    }
}

void PlayDoneMenu2::displayNewScoreInfo() {
    AppContext* context = AppContext::sharedContext();
    SongItem* song = context->currentSong;
    if (context->unlockMode != 3 || !song || song->lock != kLockDue) return;
    // A replay of a song already passed still says due; only the song the counter names moves it.
    if (song->stageIndex != context->getCurrentLevel()) return;
    context->increaseCurrentLevel(1, song->listSongCount);
    // With the song no longer due, a repeated call returns at the first check and cannot advance
    // the counter twice.
    song->lock = kLockOpen;
}

void PlayDoneMenu2::setMenuSize(int w, int h) {
    width = w;
    height = h;
    setContentSize(stage::Size(static_cast<float>(w), static_cast<float>(h)));
    const AppUIDefinition& m = *metrics;
    float bw = static_cast<float>(m.menuButtonWidth), bh = static_cast<float>(m.menuButtonHeight);
    float x0 = static_cast<float>(w / 2);
    float y = static_cast<float>(static_cast<int>(h / 2 + 2.25 * m.menuPanelMargin));
    float step = static_cast<float>(m.menuPanelMargin);
    int titleFont = titleFontSize(m.buttonFontSize, std::strlen(currentSongTitle()));
    titleButton = addButton({.size = {2 * bw, 2.0f * m.buttonFontSize},
                             .at = {x0, y},
                             .fontSize = titleFont,
                             .trueType = true,
                             .titleColour = true});
    stage::Size wide(2 * bw, bh), size(bw, bh);
    // Each row lowers y as it is added, so omitted rows leave no gap. With a margin of 40 and the
    // title at 390, the links land at 190 after a pass and at 270 after a failure.
    resultLabel = addButton({.size = wide, .at = {x0, y -= step}});
    if (passed) scoreLabel = addButton({.size = wide, .at = {x0, y -= step}});
    addButton({AppContext::LOCALIZE_STRING("Replay", "Replay"), size, kButtonPicture, {x0, y -= step}, 2});
    if (passed)
        addButton({AppContext::LOCALIZE_STRING("Next", "Next"), size, kButtonPicture, {x0, y -= step}, 3});
    y -= step;
    addButton(
        {AppContext::LOCALIZE_STRING("SongBook >>", "SongBook >>"), size, nullptr, {x0 + bw / 2, y}, 3});
    addButton({AppContext::LOCALIZE_STRING("<< Home", "<< Home"), size, nullptr, {x0 - bw / 2, y}, 5});
}

void PlayDoneMenu2::setTitle(const char* title) {
    titleButton->setText(title ? title : "");
}

void PlayDoneMenu2::update(float dt) {
    elapsed += dt;
    if (elapsed >= kCountEnd) {
        showScore(newTotal);
        unscheduleUpdate();
        return;
    }
    if (elapsed <= kCountStart) return;
    // Zero means a redraw is due. With frames of 0.02 s, stepTime passes 0.05 on the third frame
    // and returns to zero, so the number changes every third frame.
    if (stepTime == 0) {
        resultLabel->setText(AppContext::LOCALIZE_STRING("Total Score", "Total Score"));
        // 1.5 is the span from kCountStart to kCountEnd and must change with them. From 100 to
        // 400, at 1.75 seconds, this shows 100 + 300 * 0.75 / 1.5 = 250.
        showScore(static_cast<int>(oldTotal + (newTotal - oldTotal) * (elapsed - kCountStart) / 1.5));
    }
    stepTime += dt;
    if (stepTime > kCountStep) stepTime = 0;
}

void PlayDoneMenu2::showScore(int value) {
    if (scoreLabel) scoreLabel->setText(std::to_string(value).c_str());
}
