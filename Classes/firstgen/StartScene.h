// The earlier start menu: a start song behind the game, free play and globe buttons, with the
// instrument slide show (and, in two editions, an instrument list) to pick the instrument by.
#pragma once

#include "FirstMenuLayer.h"

namespace stage {
class Scene;
}

class StartScene : public FirstMenuLayer {
public:
    static constexpr int kPerform = 104;  // performs the command given as parameter
    static constexpr int kDrumKit = 128;

    // An engine scene holding the menu, laid out and playing its start song.
    static stage::Scene* scene();
    // A menu, autoreleased; null on failure.
    static StartScene* create();

    // Commands 3, 13, 14, 44 and 104 of this menu, then those every menu shares.
    void playCommand(int command, int param) override;
    // Top strip, title, note area, buttons, instrument choice, and the once-per-process start actions.
    void makeLayout() override;
    // Starts the start song (the drum demo with the drum kit, else a random entry of the start
    // play list; nothing when the list has none), or resumes it.
    void startPlay(bool resume) override;
    // Asks for a rating on launches 1 to 5 of the counter, once a run.
    bool rateThisApp() override;

    MyButton* getStartButton() const { return startButton; }
    MyButton* getSoloButton() const { return soloButton; }
    MyButton* getWorldButton() const { return worldButton; }
    MyButton* getOptionsButton() const { return optionsButton; }

private:
    StartScene() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // The spin sprite leaves on a strong beat; a weak beat alone fires a drum sprite.
    void playBeat(int strong, int weak) override;
    // The edition's title, and the subtitle while the instrument choice is offered.
    void addTitle(int unit);
    // The three main buttons, each sending 104 with its command, and "Options".
    void addButtons();
    // The slide show, and the instrument list of the editions that have one, above a top strip of
    // `stripHeight`.
    void addInstrumentChoice(int stripHeight);
    // Loads and plays a random entry of the start play list; false when the list has none.
    bool playStartSong();

    MyButton* startButton = nullptr;    // child: "Start Game"
    MyButton* soloButton = nullptr;     // child: "Solo"
    MyButton* worldButton = nullptr;    // child: "Piano World >>", null without online features
    MyButton* optionsButton = nullptr;  // child: "Options"
};
