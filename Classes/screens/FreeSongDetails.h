// The help panel: the levels and scores at which songs and instruments open, and "Close".
#pragma once

#include <string>

#include "AppContextDelegate.h"
#include "play/OverlayPanel.h"

class MyButton;

class FreeSongDetails : public OverlayPanel, public AppContextDelegate {
public:
    static constexpr int kClose = 37;    // "Close", to the panel
    static constexpr int kClosed = 619;  // sent to the opener as the panel goes

    // A new panel over the window, autoreleased; null on failure.
    static FreeSongDetails* create();
    using LayerColor::init;
    bool init() override;

    // 37 closes the panel.
    void playCommand(int command, int param) override;
    // Sends `command` (when not negative) to the opener, else to the command target, and removes the panel.
    void exitLayer(int command);

    MyButton* getCloseButton() const { return closeButton; }

    AppContextDelegate* opener = nullptr;  // receives 619 when the panel closes; may be null; not owned

private:
    FreeSongDetails() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // The box, the lines from the top and "Close".
    void makeLayout();
    // One score line per album of the local album list; answers the y below them.
    float addAlbumLines(float y, float pitch);
    // The instruments' title, then per group its level and score and a row of its icons; answers
    // the y below them.
    float addInstrumentLines(float y, float pitch);
    // A left-aligned TrueType line at (x, y); with `unlocked`, "[Unlocked]" beside it.
    void addLine(const std::string& text, float x, float y, float fontSize, bool unlocked);

    int boxHeight = 0;                // the box's height
    int boxWidth = 0;                 // the box's width
    float left = 0;                   // where the lines start
    int fontSize = 0;                 // the text size of the lines
    MyButton* closeButton = nullptr;  // child: "Close"
};
