// The earlier result panel.
#include "PlayDoneMenu.h"

#include <cstdio>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MyMessageBox.h"
#include "play/PlayRules.h"

namespace {

// Fills the panel shown after a run and animates its total. init builds the buttons with an empty
// title and info line; setPlayAccurateRate then books the run, keeps both totals and the new
// level, and schedules update. update leaves the accuracy standing for a moment, counts from the
// old total to the new one and unschedules itself, opening the level message if the level rose.
// Booking adds to the stored score, so it must happen once per run.
constexpr int kMessageMs = 3500;  // the level message closes itself after this

}  // namespace

PlayDoneMenu* PlayDoneMenu::create(int w, int h) {
    return stage::createAutoreleased<PlayDoneMenu>(w, h);
}

bool PlayDoneMenu::init(int w, int h) {
    if (!initPanel(w, h)) return false;
    setContentSize(stage::Size(static_cast<float>(w), static_cast<float>(h)));
    // Modal, so nothing under the result reacts.
    modal = true;
    const AppUIDefinition& m = *metrics;
    // Rows are placed in button heights from the centre: with h 320 and a button height of 40 they
    // lie at 230, 184, 136 and 88.
    float bw = static_cast<float>(m.menuButtonWidth), bh = static_cast<float>(m.menuButtonHeight);
    float x0 = static_cast<float>(w / 2), y0 = static_cast<float>(h / 2);
    titleButton =
        addButton({.size = {2 * bw, bh}, .at = {x0, y0 + 1.75f * bh}, .trueType = true, .titleColour = true});
    infoButton = addButton({.size = {2 * bw, bh}, .at = {x0, y0 + 0.6f * bh}});
    const char* picture = "frame_256.png";
    stage::Size size(bw, bh);
    addButton({AppContext::LOCALIZE_STRING("Replay", "Replay"), size, picture, {x0, y0 - 0.6f * bh}, 2});
    addButton({AppContext::LOCALIZE_STRING("SongBook >>", "SongBook >>"),
               size,
               nullptr,
               {x0 + bw / 2, y0 - 1.8f * bh},
               3});
    addButton(
        {AppContext::LOCALIZE_STRING("<< Home", "<< Home"), size, nullptr, {x0 - bw / 2, y0 - 1.8f * bh}, 5});
    setTouchEnabled(true);
    return true;
}

void PlayDoneMenu::setPlayAccurateRate(int average, int judged) {
    AppContext* context = AppContext::sharedContext();
    char text[128];
    std::snprintf(text, sizeof text, "%s : %d%%", AppContext::LOCALIZE_STRING("Accurate", "Accurate"),
                  average);
    infoButton->setText(text);
    // Must be read before addUserScore changes the stored total, or the count-up would have no
    // distance to cover.
    oldTotal = context->getUserScore();
    newTotal = context->addUserScore(average, judged);
    newLevel = context->getCurrentLevelByScore(newTotal);
    levelRisen = false;
    nextSongTitle.clear();
    // Other unlock modes report neither a rise nor a song. In mode 3 a song is looked up only when
    // the level stayed the same.
    if (context->unlockMode == 3) {
        levelRisen = context->isLevelIncrease(oldTotal, newTotal);
        if (!levelRisen) context->getNextUnlockedSong(nextSongTitle, oldTotal, newTotal);
    }
    elapsed = 0;
    stepTime = 0;
    scheduleUpdate();
}

void PlayDoneMenu::setTitle(const char* title) {
    titleButton->setText(title ? title : "");
}

// The new level is shown from the first step on, even while the total is still counting up.
void PlayDoneMenu::showTotal(int total) {
    char level[64], text[160];
    std::snprintf(level, sizeof level, AppContext::LOCALIZE_FORMAT("level", "level : %d"), newLevel);
    std::snprintf(text, sizeof text, "%s %s : %d", level,
                  AppContext::LOCALIZE_STRING("Total Score", "Total Score"), total);
    infoButton->setText(text);
}

void PlayDoneMenu::update(float dt) {
    elapsed += dt;
    // Writes the exact total, so a long frame or rounding cannot leave a value from the middle of
    // the count. Unscheduling also keeps the level message from opening twice.
    if (elapsed >= PlayRules::kCountEnd) {
        showTotal(newTotal);
        unscheduleUpdate();
        if (levelRisen) showLevelMessage();
        return;
    }
    if (elapsed <= PlayRules::kCountStart) return;
    // Zero marks the start of a step, the one frame in which the text is renewed. Were the step
    // 0.05 s and a frame 0.02 s, the text would change on every third frame.
    if (stepTime == 0) showTotal(PlayRules::countUpTotal(oldTotal, newTotal, elapsed));
    stepTime += dt;
    if (stepTime > PlayRules::kCountStep) stepTime = 0;
}

void PlayDoneMenu::showLevelMessage() {
    char text[256];
    std::snprintf(text, sizeof text,
                  AppContext::LOCALIZE_FORMAT("reach_new_level", "Congratulations, Now you are at Level %d."),
                  newLevel);
    std::string message = text;
    std::string name = AppContext::getLevelName(newLevel);
    // A level without a name leaves the message as it is, with no trailing space.
    if (!name.empty()) message += " " + name;
    MyMessageBox* box = MyMessageBox::create(1, false);
    box->setMessage(message.c_str());
    // The button and the timeout below carry the same number, so both ways of closing look alike
    // to the receiver.
    box->setButton(0, AppContext::LOCALIZE_STRING("OK", "OK"), 619);
    box->show(this, false);
    box->setAutoTimeOut(kMessageMs, 619);
}
