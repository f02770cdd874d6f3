// What every start menu shares: a demonstration song behind the buttons that each touch also plays,
// with hit sprites under the fingers, the two-press back key, the rate prompt and the launch counter,
// the panel shown over the menu, the instrument pick and the commands whose effect is the same.
#pragma once

#include "AppContextDelegate.h"
#include "PianoPlayerDelegate.h"
#include "stage/LayerColor.h"
#include "stage/Scene.h"

class InstrumentListLayer;
class InstrumentSlideShow;
class MyButton;
class NoteSpriteManager;
class PianoPlayer;
struct AppUIDefinition;

class DemoMenuLayer : public stage::LayerColor, public PianoPlayerDelegate, public AppContextDelegate {
public:
    // Commands every menu answers alike.
    static constexpr int kBrowser = 3;
    static constexpr int kResume = 4;
    static constexpr int kOptions = 8;
    static constexpr int kSolo = 13;
    static constexpr int kStartGame = 14;
    static constexpr int kTutorial = 28;
    static constexpr int kBoxBack = 37;
    static constexpr int kWorld = 44;
    static constexpr int kRateAccepted = 53;
    static constexpr int kAchievement = 54;
    static constexpr int kAchievementOk = 55;
    static constexpr int kPanelBack = 59;
    static constexpr int kPickInstrument = 98;
    static constexpr int kOtherApps = 105;
    static constexpr int kCloseBox = 619;
    static constexpr const char* kLaunchCounter = "key888";
    static constexpr const char* kRated = "key6666";

    // An engine scene holding a new menu of type T, laid out and playing its demo.
    template <class T>
    static stage::Scene* sceneOf() {
        stage::Scene* scene = stage::Scene::create();
        T* menu = T::create();
        if (!menu) return scene;
        scene->addChild(menu);
        menu->makeLayout();
        menu->startPlay(false);
        return scene;
    }

    using LayerColor::init;
    // Opaque black, keys and touches on, the note manager, the command target and the shared player.
    bool init() override;
    // Forgets the player's delegate and the command target when they are still the menu.
    ~DemoMenuLayer() override;

    // Title, buttons and the rest of the screen.
    virtual void makeLayout() = 0;
    // Starts the demo song from its beginning, or resumes it.
    virtual void startPlay(bool resume) = 0;
    // Commands 3, 4, 8, 28, 37, 53, 54, 55, 59, 98, 105 and 619; the others do nothing.
    void playCommand(int command, int param) override;
    void playNoteNotify(MidiEvent* event) override;
    // Pauses the player.
    virtual void playComplete();
    // 9 fires a note sprite from the note point; 12 is the beat (a strong, b weak).
    void playEvent(int type, int a, int b) override;
    // The first press only warns that the app will end; the next one, with no touch between, ends it.
    void keyBackClicked() override;
    // Every touch arms the back key, shows a hit sprite and plays the demo's coming chord.
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<stage::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<stage::Touch*>& touches) override;
    // The note sprites follow the player's clock.
    void update(float dt) override;

    // Removes the panel shown over the menu.
    virtual void removeAllMenu();
    bool isMenuShow() const { return overlay != nullptr; }
    // The achievement panel slid in over the menu.
    void showAchievement();
    // The other-apps panel over the menu, reporting its close to the menu.
    void showOtherApps();
    // Makes `instrument` current and shows it in the slide show.
    void selectInstrument(int instrument);
    // Re-applies the instrument picked in the list (else the current one) and pauses the player.
    void checkInstrumentBeforeLaunch();
    // Asks for a rating on the launches that may; answers whether the box was shown.
    virtual bool rateThisApp() = 0;

    InstrumentSlideShow* getSlideShow() const { return slideShow; }
    InstrumentListLayer* getInstrumentList() const { return instrumentList; }
    NoteSpriteManager* getNoteManager() const { return noteManager; }
    bool isBackArmed() const { return backArmed; }
    stage::Node* getOverlay() const { return overlay; }

protected:
    DemoMenuLayer() = default;

    // The app's title as an inert button at `at`, z 1, moving in from the left.
    MyButton* addAppTitle(const stage::Vec2& at);
    // Where the small "Options" button stands, at the top right.
    stage::Vec2 optionsPoint() const;
    // The note area every menu shares, with the spin sprite at `point`.
    void placeNoteArea(const stage::Vec2& point);
    // On the first show since launch: the rate prompt (on Android), the launch counter, and the
    // advertising banner above `adsScore`.
    void firstShowActions(int adsScore);
    // The rate prompt while at most `maxShown` prompts came before in this run and the launch
    // counter is 1 to `maxLaunches`; answers whether it was shown.
    bool offerRating(int maxShown, int maxLaunches);
    // Loads `file` with its melody code and plays it as a demonstration.
    void playDemo(const char* file, int melodyCode, bool skipPrelude);
    // No demo song: the player pauses and the note sprites still run.
    void playNoDemo();
    // Resumes the demo song, when there is one.
    void resumeDemo();
    // The menu's sprites on a beat.
    virtual void playBeat(int strong, int weak) = 0;
    // Asks for the globe's light points when the online features are on.
    static void requestLights();
    // Whether the language is one of the two Chinese ones.
    static bool isChinese();
    // Makes `panel` the one overlay at `z`, dropping the previous one.
    void setOverlay(stage::Node* panel, int z);

    PianoPlayer* player = nullptr;                  // the shared player, a child while the menu is shown
    NoteSpriteManager* noteManager = nullptr;       // note, drum and hit sprites; retained; may be null
    stage::Vec2 notePoint;                          // where note sprites start
    bool backArmed = true;                          // the next back press only warns
    stage::Node* overlay = nullptr;                 // panel shown over the menu, or null
    AppUIDefinition* metrics = nullptr;             // shared screen metrics
    InstrumentListLayer* instrumentList = nullptr;  // child: the instrument list, when the menu has one
    InstrumentSlideShow* slideShow = nullptr;       // child: the slide show, when the menu has one
    bool demoLoaded = false;                        // a demo song was loaded to play
};
