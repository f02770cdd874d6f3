// What the play scenes share.
#include "PlaySceneBase.h"

#include "AppContext.h"
#include "InstrumentListLayer.h"
#include "MyButton.h"
#include "PauseMenu.h"
#include "PianoPlayer.h"
#include "PlayModeMenu.h"
#include "SceneManager.h"
#include "stage/Director.h"

// Sets up what the play scenes have in common, then runs the panels, the instrument picker and a
// small set of commands on top of it. initScene comes first, because panel sizes and the picker's
// origin are computed from the window size it stores, and takePlayer must run before an instrument
// is selected, since player is used there unchecked. A null panel or picker pointer means it is
// not showing, so each removal also clears the pointer.
bool PlaySceneBase::initScene(uint8_t opacity) {
    stage::Size window = stage::Director::shared()->getWinSize();
    winWidth = window.width;
    winHeight = window.height;
    if (!LayerColor::init(stage::Color4B{0, 0, 0, opacity})) return false;
    setContentSize(window);
    ui = AppContext::sharedContext()->sharedAppUIDef();
    return true;
}

void PlaySceneBase::takePlayer() {
    // Cleanup stops the old scene's timer; joining this scene arms it again.
    player = AppContext::sharedContext()->sharePianoPlayer();
    player->removeFromParentAndCleanup(true);
    addChild(player);
}

void PlaySceneBase::removeAllMenu() {
    if (instrumentList) instrumentList->removeFromParentAndCleanup(true);
    instrumentList = nullptr;
    for (OverlayPanel* panel :
         {static_cast<OverlayPanel*>(pauseMenu), resultPanel, static_cast<OverlayPanel*>(playModeMenu)})
        if (panel) panel->moveOutAnimationAndDelete(1);
    // Cleared while the panels are still sliding out, so a new panel can open at once and a second
    // call does not animate the old ones again.
    pauseMenu = nullptr;
    resultPanel = nullptr;
    playModeMenu = nullptr;
    setTouchEnabled(true);
}

void PlaySceneBase::pausePlayMenu() {
    removeAllMenu();
    pauseMenu = PauseMenu::create(static_cast<int>(winWidth), static_cast<int>(winHeight));
    if (!pauseMenu) return;
    pauseMenu->setTitle(OverlayPanel::currentSongTitle());
    // Has to follow removeAllMenu, which turns touches back on. If the panel could not be created,
    // the early return leaves the scene touchable.
    setTouchEnabled(false);
    addChild(pauseMenu, kPanelZ);
    pauseMenu->moveInAnimation(-1);
}

void PlaySceneBase::showPlayModeMenu() {
    removeAllMenu();
    playModeMenu = PlayModeMenu::create(static_cast<int>(winWidth), static_cast<int>(winHeight));
    if (!playModeMenu) return;
    setTouchEnabled(false);
    addChild(playModeMenu, kPanelZ);
}

// Unlike the other two panel openers, this one does not call removeAllMenu, so a panel already up
// stays.
void PlaySceneBase::showResultPanel(OverlayPanel* panel) {
    resultPanel = panel;
    setTouchEnabled(false);
    addChild(panel, kPanelZ);
    panel->moveInAnimation(-1);
}

void PlaySceneBase::showInstrumentList(bool show) {
    if (!show) {
        if (instrumentList) instrumentList->removeFromParentAndCleanup(true);
        instrumentList = nullptr;
        if (instrumentButton) {
            const char* icon = AppContext::getInstrumentIcon(AppContext::sharedContext()->getInstrument());
            instrumentButton->setButtonImageFile(icon, icon);
        }
        return;
    }
    if (instrumentList) return;
    stage::Size size = instrumentListSize();
    // The half height is cut to a whole number: a picker 301 high in a window of 600 gets y = 300
    // - 150 = 150, not 149.5.
    stage::Vec2 origin((winWidth - size.width) / 2,
                       winHeight / 2 - static_cast<float>(static_cast<int>(size.height) / 2));
    instrumentList = InstrumentListLayer::create(size, origin, true, instrumentListOpacity());
    if (!instrumentList) return;
    instrumentList->setTouchEnabled(true);
    // This class does not itself derive from AppContextDelegate, so the cast looks at the actual
    // scene object and gives null when that scene does not implement it.
    instrumentList->setDelegate(dynamic_cast<AppContextDelegate*>(this));
    instrumentList->setListSelectedIndex(AppContext::sharedContext()->instrumentListIndex);
    addChild(instrumentList, kButtonZ);
}

void PlaySceneBase::rememberPickerPlace() {
    if (!instrumentList) return;
    AppContext* context = AppContext::sharedContext();
    context->instrumentListOffset = instrumentList->getListContentOffset();
    context->instrumentListIndex = instrumentList->getSelectedIndex();
}

void PlaySceneBase::selectInstrument(int id) {
    // Reads the live picker, so it must come before anything that closes it.
    rememberPickerPlace();
    AppContext* context = AppContext::sharedContext();
    context->setInstrument(id);
    player->adjustBaseNoteByInstrument();
    clearNotes();
    player->seektoCurrent();
}

bool PlaySceneBase::playSharedCommand(int command, int param) {
    switch (command) {
        case 5:
            SceneManager::startMenu(1);
            return true;
        case 44:
            SceneManager::startPianoWorld(AppContext::sharedContext()->cameFromMenu ? 1 : 2);
            return true;
        case 98:
            selectInstrument(param);
            return true;
        case 99:
        case 100:
            showInstrumentList(command == 99);
            return true;
        case 107:
            if (laidOut) return true;
            // Besides removing the play-mode menu, this restores the touches that showPlayModeMenu
            // switched off.
            removeAllMenu();
            makeLayout();
            return true;
        default:
            return false;
    }
}
