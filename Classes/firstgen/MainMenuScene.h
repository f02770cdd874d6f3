// The earlier main menu: the piano demo behind the game, free play and globe buttons, the song
// books, options and tutorial along the bottom; also the packing tools of the asset build.
#pragma once

#include "FirstMenuLayer.h"

namespace stage {
class Scene;
}

class MainMenuScene : public FirstMenuLayer {
public:
    static constexpr int kSongBooks = 3;

    // An engine scene holding the menu, laid out and playing its demo.
    static stage::Scene* scene();
    // A menu, autoreleased; null on failure.
    static MainMenuScene* create();

    // Every command first lets the services client store its statistics; then 13, 14, 44 and the
    // box and panel closes of this menu, then those every menu shares.
    void playCommand(int command, int param) override;
    // Top strip, logo, note area, buttons, and the once-per-process start actions.
    void makeLayout() override;
    // Starts the piano demo from its beginning, or resumes it.
    void startPlay(bool resume) override;
    // Slides the panel shown over the menu out to the right.
    void removeAllMenu() override;
    // Asks for a rating on launches 1 and 2 of the counter, at most twice a run.
    bool rateThisApp() override;

    // Where the packing tools write: the writable directory's "midi/" folder.
    static std::string packingFolder();
    // Packs every ".mid" song of the albums' play lists to a ".sht" file in the packing folder.
    static bool encryptSongs();
    // Packs the flute album lists, then the play lists of every language's albums, to ".pls" files
    // in the packing folder.
    static bool encryptPlayList();

    MyButton* getStartButton() const { return startButton; }
    MyButton* getSoloButton() const { return soloButton; }
    MyButton* getWorldButton() const { return worldButton; }

private:
    MainMenuScene() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // The spin sprite pumps on every beat and leaves on a strong one.
    void playBeat(int strong, int weak) override;
    // The edition's title above the buttons.
    void addTitle();
    // The three main buttons and the three small ones along the bottom.
    void addButtons();

    MyButton* startButton = nullptr;  // child: "Start Game"
    MyButton* soloButton = nullptr;   // child: "Solo"
    MyButton* worldButton = nullptr;  // child: "Piano World >>", null without online features
};
