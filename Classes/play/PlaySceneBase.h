// What the play scenes share: the window size, the shared player, the panels shown one at a time
// over a song's run (pause, result, play-mode menu) and the instrument picker.
#pragma once

#include "stage/LayerColor.h"

class InstrumentListLayer;
class MyButton;
class OverlayPanel;
class PauseMenu;
class PianoPlayer;
class PlayModeMenu;
struct AppUIDefinition;

class PlaySceneBase : public stage::LayerColor {
public:
    // Removes the picker and slides out every panel; touches on again.
    virtual void removeAllMenu();
    // The pause panel with the song title, sliding in; the scene's touches off.
    void pausePlayMenu();
    // The play-mode menu; the scene's touches off.
    void showPlayModeMenu();
    // Opens the instrument picker or closes it (closing refreshes the instrument button's icon).
    void showInstrumentList(bool show);
    // Takes an instrument: remembers the picker's place, sets it, and starts the notes afresh.
    virtual void selectInstrument(int id);

    // Builds the screen and starts the run, once, after the play-mode menu.
    virtual void makeLayout() = 0;
    // The commands both scenes answer alike: 5 home, 44 the globe, 98 an instrument picked, 99 and 100
    // the picker shown or hidden, 107 the layout; false for any other.
    bool playSharedCommand(int command, int param);

    PauseMenu* getPauseMenu() const { return pauseMenu; }
    PlayModeMenu* getPlayModeMenu() const { return playModeMenu; }

protected:
    static constexpr int kPanelZ = 200;  // z of the panels
    static constexpr int kButtonZ = 50;  // z of the buttons and the picker

    // A black layer of that opacity over the window, with the shared metrics and the window size.
    bool initScene(uint8_t opacity = 255);
    // Takes the shared player out of the scene it was in and makes it a child of this one.
    void takePlayer();
    // The picker's size; its origin centres it in the window.
    virtual stage::Size instrumentListSize() const = 0;
    // The picker's background opacity.
    virtual uint8_t instrumentListOpacity() const { return 0; }
    // Writes the picker's scroll offset and selected row to the context, when it is shown.
    void rememberPickerPlace();
    // Drops the notes on screen (the instrument changed or the song was seeked).
    virtual void clearNotes() = 0;
    // Shows a result panel made by the scene, sliding in; the scene's touches off.
    void showResultPanel(OverlayPanel* panel);

    PianoPlayer* player = nullptr;                  // the shared player, a child while the scene lives
    AppUIDefinition* ui = nullptr;                  // shared screen metrics
    float winWidth = 0, winHeight = 0;              // window size at construction
    PauseMenu* pauseMenu = nullptr;                 // child while shown
    OverlayPanel* resultPanel = nullptr;            // child while shown
    PlayModeMenu* playModeMenu = nullptr;           // child while shown
    InstrumentListLayer* instrumentList = nullptr;  // child while shown
    MyButton* instrumentButton = nullptr;           // child: the current instrument's icon, or null
    bool laidOut = false;                           // makeLayout ran
};
