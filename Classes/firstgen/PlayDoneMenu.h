// The earlier result panel: books the run's accuracy into the total score, counts the total up and
// offers replay, the song book and home; a level risen in the score-level mode gets its message.
#pragma once

#include <string>

#include "play/OverlayPanel.h"

class MyButton;

class PlayDoneMenu : public OverlayPanel {
public:
    // A panel over the whole w x h window, autoreleased; null when the layer cannot be made.
    static PlayDoneMenu* create(int w, int h);
    using LayerColor::init;
    bool init(int w, int h);
    // Books the run (average score of `judged` chords) and shows the accuracy.
    void setPlayAccurateRate(int average, int judged);
    // Shows the song title on the title button.
    void setTitle(const char* title);
    // The count-up between 1 and 2.5 s, then the level-rise message.
    void update(float dt) override;

    MyButton* getTitleButton() const { return titleButton; }
    MyButton* getInfoButton() const { return infoButton; }
    int getOldTotal() const { return oldTotal; }
    int getNewTotal() const { return newTotal; }
    int getNewLevel() const { return newLevel; }
    bool hasLevelRisen() const { return levelRisen; }
    const std::string& getNextSongTitle() const { return nextSongTitle; }

private:
    PlayDoneMenu() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // The info line: the level and the total shown.
    void showTotal(int total);
    // The "reach_new_level" message, closing itself after 3.5 s.
    void showLevelMessage();

    MyButton* titleButton = nullptr;  // child: the song title
    MyButton* infoButton = nullptr;   // child: accuracy, then level and total
    double elapsed = 0;               // seconds since the panel was filled
    double stepTime = 0;              // seconds since the info line last changed
    int oldTotal = 0;                 // total score before the run
    int newTotal = 0;                 // total score after the run
    int newLevel = 0;                 // level of the new total
    bool levelRisen = false;          // the run lifted the level (score-level mode only)
    std::string nextSongTitle;        // the song the run opened, or empty
};
