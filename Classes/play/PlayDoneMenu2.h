// The result panel of a game-mode run: books the run's score into the total, moves the album on
// when the due song was passed, counts the total up and offers replay, next, song book and home.
#pragma once

#include "OverlayPanel.h"

class MyButton;

class PlayDoneMenu2 : public OverlayPanel {
public:
    // A panel of w x h with its frame, autoreleased; null when the layer cannot be made.
    static PlayDoneMenu2* create(int w, int h);
    using LayerColor::init;
    bool init(int w, int h);
    // Books the score, moves the album on after a pass of the due song and builds the layout.
    void setPlayScore(bool passed, int score);
    // Shows the text on the title button (after setPlayScore).
    void setTitle(const char* title);
    // The count-up of the total after a pass.
    void update(float dt) override;
    // The album step: the due song passed moves the stage counter on once.
    void displayNewScoreInfo();

    MyButton* getTitleButton() const { return titleButton; }
    MyButton* getResultLabel() const { return resultLabel; }
    MyButton* getScoreLabel() const { return scoreLabel; }
    int getOldTotal() const { return oldTotal; }
    int getNewTotal() const { return newTotal; }

private:
    PlayDoneMenu2() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // Stores the size and lays out the rows for the passed or failed result.
    void setMenuSize(int w, int h);
    // Shows `value` on the score label.
    void showScore(int value);

    MyButton* titleButton = nullptr;  // child
    MyButton* resultLabel = nullptr;  // child: passed, failed, then "Total Score"
    MyButton* scoreLabel = nullptr;   // child after a pass, else null
    double elapsed = 0;               // seconds since setPlayScore
    double stepTime = 0;              // seconds since the score label last changed
    int oldTotal = 0;                 // total score before the run
    int newTotal = 0;                 // total score after the run
    bool passed = false;              // the run was passed
};
