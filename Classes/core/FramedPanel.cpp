// The base of full-screen windows: a title bar, a back arrow and the client area below the title.
#include "FramedPanel.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MyMessageBox.h"
#include "stage/Director.h"

namespace {

constexpr int kBackKeyZ = 10;
constexpr int kMessageTimeOut = 3500;  // ms

}  // namespace

FramedPanel::FramedPanel() : metrics(AppContext::sharedContext()->sharedAppUIDef()) {
    // showTitle works with this copy, whereas getClientRect reads the metrics anew, so the metrics
    // must be computed before a window is constructed.
    titleBarHeight = metrics->titleBarHeight;
}

void FramedPanel::playCommand(int, int) {}

stage::Size FramedPanel::getWinSize() const {
    return stage::Director::shared()->getWinSize();
}

stage::Rect FramedPanel::getClientRect() const {
    stage::Size window = getWinSize();
    return stage::Rect(0, 0, window.width, window.height - static_cast<float>(metrics->titleBarHeight));
}

void FramedPanel::showTitle(bool show, const char* text) {
    if (!show) {
        // The button is only hidden and stays a child, so the next call can show it again with its
        // old text.
        if (titleButton) titleButton->setVisible(false);
        return;
    }
    stage::Size window = getWinSize();
    float barHeight = static_cast<float>(titleBarHeight);
    if (!titleButton) {
        titleButton =
            MyButton::createTitle(text, metrics->titleFontSize, stage::Size(window.width, barHeight), true);
        // The position lies 0.6 of the bar height below the top edge: a bar of 105 in a window 720
        // high gives y = 657.
        titleButton->setPosition(window.width / 2, window.height - barHeight / 2 * 1.2f);
        addChild(titleButton);
    } else if (text) {
        titleButton->setText(text);
    }
    titleButton->setVisible(true);
}

void FramedPanel::showBackKey(bool show, int command) {
    if (!show) {
        if (backButton) backButton->removeFromParent();
        // Cleared because the removal may free the button, and because a null pointer lets the
        // next call make a new one.
        backButton = nullptr;
        return;
    }
    // An existing arrow keeps its first command; to change it, hide the arrow and show it again.
    if (backButton) return;
    backButton = MyButton::createBackKey(command);
    addChild(backButton, kBackKeyZ);
}

void FramedPanel::showMessage(const char* text, int command) {
    MyMessageBox* box = MyMessageBox::create(1, false);
    box->setButton(0, AppContext::LOCALIZE_STRING("OK", "OK"), command);
    box->setMessage(text);
    // The time-out reports the same command as the button, so the window's playCommand handles
    // both endings alike.
    box->setAutoTimeOut(kMessageTimeOut, command);
    box->receiver = this;
    box->show(this, false);
}
