// The base of full-screen windows: a title bar, a back arrow and the client area below the title.
#pragma once

#include "AppContextDelegate.h"
#include "stage/LayerColor.h"

class MyButton;
struct AppUIDefinition;

// Windows derive from it, initialise the colour layer in their own init, register as command
// target and then call showTitle and showBackKey.
class FramedPanel : public stage::LayerColor, public AppContextDelegate {
public:
    // Does nothing here; windows give the commands their meaning.
    void playCommand(int command, int param) override;

    // The engine's window size.
    stage::Size getWinSize() const;
    // The window below the title bar: (0, 0, window width, window height - title bar height).
    stage::Rect getClientRect() const;
    // Shows the title (made on the first call; a null text keeps the old one) or hides it.
    void showTitle(bool show, const char* text);
    // Makes the back arrow sending `command` to the current command target, or removes it.
    void showBackKey(bool show, int command);
    // A modal one-button box ("OK") reporting `command` to this window, closing itself after 3.5 s.
    void showMessage(const char* text, int command);

    MyButton* getTitleButton() const { return titleButton; }
    MyButton* getBackButton() const { return backButton; }

protected:
    FramedPanel();

    int titleBarHeight = 0;              // the metrics' title bar height when the window was made
    MyButton* titleButton = nullptr;     // child, or null
    MyButton* backButton = nullptr;      // child, or null
    AppUIDefinition* metrics = nullptr;  // shared screen metrics
};
