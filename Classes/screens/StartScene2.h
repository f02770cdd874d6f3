// The start menu: title, the four ways on, the instrument slide show, and a drum song playing on
// its own behind them that every touch also plays.
#pragma once

#include "DemoMenuLayer.h"

namespace stage {
class Scene;
}

class MyButton;

class StartScene2 : public DemoMenuLayer {
public:
    // Menu commands of the live menu alone.
    static constexpr int kCompetition = 118;
    static constexpr int kLeaderboard = 120;

    // An engine scene holding the menu, laid out and playing its demo.
    static stage::Scene* scene();
    // A menu, autoreleased; null on failure.
    static StartScene2* create();

    // Commands 13, 14, 44, 118 and 120, then those every menu shares.
    void playCommand(int command, int param) override;

    // Title, buttons, note area, slide show, and the once-per-process start actions.
    void makeLayout() override;
    // Starts the drum demo from its beginning, or resumes it.
    void startPlay(bool resume) override;
    // Asks for a rating on launches 1 to 5 of the counter, once a run.
    bool rateThisApp() override;

    MyButton* getStartButton() const { return startButton; }
    MyButton* getSoloButton() const { return soloButton; }
    MyButton* getWorldButton() const { return worldButton; }
    MyButton* getOptionsButton() const { return optionsButton; }
    MyButton* getTitleButton() const { return titleButton; }

private:
    StartScene2() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // A drum sprite on every beat, a second form on beats with neither weight.
    void playBeat(int strong, int weak) override;
    // The keyboard strip along the bottom and the title.
    void addDecorations();
    // The three menu buttons in their column.
    void addMenuButtons();
    // One menu button of `text` sending `command` at (x, y).
    MyButton* addMenuButton(const char* text, int command, float x, float y, int fontSize, bool underline);
    // The small "Options" button at the top right.
    void addOptionsButton();
    // The slide show at its place.
    void addSlideShow();
    // The instrument of songs that name none.
    static void useDefaultInstrument();

    MyButton* titleButton = nullptr;    // child: the app's title
    MyButton* startButton = nullptr;    // child: "Start Game"
    MyButton* soloButton = nullptr;     // child: "SOLO"
    MyButton* worldButton = nullptr;    // child: "Piano World >>"
    MyButton* optionsButton = nullptr;  // child: "Options"
};
