// The panel before a song starts: the instrument (through the picker), the play style and then
// "Play" or "Learn"; it stores the choices and sends 107 to the scene (a tap outside sends 4).
#pragma once

#include "AppContextDelegate.h"
#include "OverlayPanel.h"

class InstrumentListLayer;
class MyButton;
class MySpriteEx;

class PlayModeMenu : public OverlayPanel, public AppContextDelegate {
public:
    // A menu of w x h, laid out with the current song's title, autoreleased; null on failure.
    static PlayModeMenu* create(int w, int h);
    using LayerColor::init;
    bool init(int w, int h);
    // Stores the size and lays out the rows; resets the instrument to the song's.
    void setMenuSize(int w, int h);
    // Shows the text on the title button.
    void setTitle(const char* title);
    // The play-style texts with their "(X) " marks.
    void updateButtonByPlayLevel();
    // The instrument button's icon and the selection box, then the play-style texts.
    void updateButtonByInstrument();
    // Makes the instrument current (the player takes its base note).
    void selectInstrument(int id);
    // Opens or closes the instrument picker.
    void showInstrumentList(bool show);
    // Sends `command` to the current command target.
    void exitMenu(int command);
    // The menu's own buttons and the picker's reports.
    void playCommand(int command, int param) override;

    MyButton* getTitleButton() const { return titleButton; }
    MyButton* getFreeStyleButton() const { return freeStyleButton; }
    MyButton* getKeyboardButton() const { return keyboardButton; }
    MyButton* getInstrumentButton() const { return instrumentButton; }
    InstrumentListLayer* getInstrumentList() const { return instrumentList; }
    const stage::Rect& getTitleRect() const { return titleRect; }
    const stage::Rect& getBodyRect() const { return bodyRect; }

protected:
    // A tap outside resumes.
    void onTapOutside() override;

private:
    PlayModeMenu() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // The frame, its title bar and its body.
    void addFrame();

    MyButton* titleButton = nullptr;                // child
    MyButton* freeStyleButton = nullptr;            // child: play style 0
    MyButton* keyboardButton = nullptr;             // child: play style 1
    MyButton* instrumentButton = nullptr;           // child: the current instrument's icon
    MySpriteEx* selectionBox = nullptr;             // child on the instrument button, or null
    InstrumentListLayer* instrumentList = nullptr;  // child while the picker is shown
    stage::Rect titleRect;                          // title bar, origin at its centre
    stage::Rect bodyRect;                           // body, origin at its centre
};
