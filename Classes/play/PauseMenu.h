// The pause panel of the play scenes: the song's title and resume, start over, learn, song book
// and home, each sent as a command to the current command target.
#pragma once

#include "OverlayPanel.h"

class MyButton;

class PauseMenu : public OverlayPanel {
public:
    // A panel of w x h, laid out, autoreleased; null when the layer cannot be made.
    static PauseMenu* create(int w, int h);
    using LayerColor::init;
    bool init(int w, int h);
    // Stores the size and lays out the title and the five buttons.
    void setMenuSize(int w, int h);
    // Shows the text on the title button.
    void setTitle(const char* title);

    MyButton* getTitleButton() const { return titleButton; }

protected:
    // A tap outside resumes.
    void onTapOutside() override;

private:
    PauseMenu() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    MyButton* titleButton = nullptr;  // child; sends resume
};
