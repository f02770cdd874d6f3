// The achievement panel: the player's name (tap to change it), total score, level and the points the
// current level spans, with "OK".
#pragma once

#include "AppContextDelegate.h"
#include "play/OverlayPanel.h"

class MyButton;

class AchievementLayer : public OverlayPanel, public AppContextDelegate {
public:
    static constexpr int kResume = 4;   // a tap outside the panel, to the command target
    static constexpr int kOk = 55;      // "OK", to the command target current when it was made
    static constexpr int kRename = 63;  // the name button, to the panel

    // A new panel of width x height, autoreleased; null on failure.
    static AchievementLayer* create(int width, int height);
    using LayerColor::init;
    bool init(int width, int height);

    // Resizes the panel and lays it out anew.
    void setMenuSize(int width, int height);
    // The title's text.
    void setTitle(const char* text);
    // The name button shows the current user name.
    void updateUI();
    // 63 opens the name dialog with the current name.
    void playCommand(int command, int param) override;

    MyButton* getTitleButton() const { return titleButton; }
    MyButton* getNameButton() const { return nameButton; }
    MyButton* getScoreButton() const { return scoreButton; }
    MyButton* getOkButton() const { return okButton; }

protected:
    // Command 4 to the current command target.
    void onTapOutside() override;

private:
    AchievementLayer() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // How a line's text is drawn: font kind, and a bar under it or not.
    enum class Face { Bitmap, BitmapUnderlined, TrueType, TrueTypeUnderlined };
    // A line of the layout: a text button of rect w x h centred at y, sending `command` (below 0 inert).
    MyButton* addLine(const char* text, float w, float h, int fontSize, const stage::Color3B& colour, float y,
                      int command, Face face);

    MyButton* titleButton = nullptr;  // child: "Archievement"
    MyButton* nameButton = nullptr;   // child: the user name, taps rename
    MyButton* scoreButton = nullptr;  // child: the total score
    MyButton* okButton = nullptr;     // child: "OK"
};
