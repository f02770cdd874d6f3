// The start menu: title, the four ways on, the instrument slide show, and a drum song playing on
// its own behind them that every touch also plays.
#pragma once

#include "AppContextDelegate.h"
#include "PianoPlayerDelegate.h"
#include "stage/LayerColor.h"

namespace stage {
class Scene;
}

class InstrumentSlideShow;
class MyButton;
class NoteSpriteManager;
class PianoPlayer;
struct AppUIDefinition;

class StartScene2 : public stage::LayerColor, public PianoPlayerDelegate, public AppContextDelegate {
public:
    // Menu commands.
    static constexpr int kBrowser = 3;
    static constexpr int kResume = 4;
    static constexpr int kOptions = 8;
    static constexpr int kSolo = 13;
    static constexpr int kStartGame = 14;
    static constexpr int kTutorial = 28;
    static constexpr int kBoxBack = 37;
    static constexpr int kRateAccepted = 53;
    static constexpr int kAchievement = 54;
    static constexpr int kAchievementOk = 55;
    static constexpr int kWorld = 44;
    static constexpr int kPanelBack = 59;
    static constexpr int kPickInstrument = 98;
    static constexpr int kOtherApps = 105;
    static constexpr int kCompetition = 118;
    static constexpr int kLeaderboard = 120;
    static constexpr int kCloseBox = 619;

    // An engine scene holding the menu, laid out and playing its demo.
    static stage::Scene* scene();
    // A menu, autoreleased; null on failure.
    static StartScene2* create();
    using LayerColor::init;
    bool init() override;
    // Forgets the player's delegate and the command target when they are still the menu.
    ~StartScene2() override;

    void playCommand(int command, int param) override;
    void playNoteNotify(MidiEvent* event) override;
    // Pauses the player.
    void playComplete();
    void playEvent(int type, int a, int b) override;
    // The first press only warns that the app will end; the next one, with no touch between, ends it.
    void keyBackClicked() override;
    // Every touch arms the back key, shows a hit sprite and plays the demo's coming chord.
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<stage::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<stage::Touch*>& touches) override;
    // The note sprites follow the player's clock.
    void update(float dt) override;

    // Title, buttons, note area, slide show, and the once-per-process start actions.
    void makeLayout();
    // Starts the demo song from its beginning, or resumes it.
    void startPlay(bool resume);
    // Removes the panel shown over the menu.
    void removeAllMenu();
    // The other-apps panel over the menu, reporting its close to the menu.
    void showOtherApps();
    // The achievement panel slid in over the menu.
    void showAchievement();
    bool isMenuShow() const { return overlay != nullptr; }
    // Makes `instrument` current and shows it in the slide show.
    void selectInstrument(int instrument);
    // Asks for a rating on the launches that may.
    void rateThisApp();

    MyButton* getStartButton() const { return startButton; }
    MyButton* getSoloButton() const { return soloButton; }
    MyButton* getWorldButton() const { return worldButton; }
    MyButton* getOptionsButton() const { return optionsButton; }
    MyButton* getTitleButton() const { return titleButton; }
    InstrumentSlideShow* getSlideShow() const { return slideShow; }
    NoteSpriteManager* getNoteManager() const { return noteManager; }
    bool isBackArmed() const { return backArmed; }

private:
    StartScene2() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // The keyboard strip along the bottom and the title.
    void addDecorations();
    // The three menu buttons in their column.
    void addMenuButtons();
    // One menu button of `text` sending `command` at (x, y).
    MyButton* addMenuButton(const char* text, int command, float x, float y, int fontSize, bool underline);
    // The small "Options" button at the top right.
    void addOptionsButton();
    // Rate prompt, launch counter and advertising, once per process.
    void firstShowActions();
    // The slide show at its place.
    void addSlideShow();
    // The instrument of songs that name none.
    static void useDefaultInstrument();

    PianoPlayer* player = nullptr;             // the shared player, a child while the menu is shown
    NoteSpriteManager* noteManager = nullptr;  // drum and hit sprites; retained
    stage::Vec2 notePoint;                     // where note sprites start
    bool backArmed = true;                     // the next back press only warns
    stage::Node* overlay = nullptr;            // panel shown over the menu, or null
    AppUIDefinition* metrics = nullptr;        // shared screen metrics
    InstrumentSlideShow* slideShow = nullptr;  // child
    MyButton* titleButton = nullptr;           // child: the app's title
    MyButton* startButton = nullptr;           // child: "Start Game"
    MyButton* soloButton = nullptr;            // child: "SOLO"
    MyButton* worldButton = nullptr;           // child: "Piano World >>"
    MyButton* optionsButton = nullptr;         // child: "Options"
};
