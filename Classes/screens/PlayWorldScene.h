// The world screen: the globe turning under the finger, lit where the game is played, while random
// album songs play as short demonstrations with falling-note effects; "Play >>" plays the current one.
#pragma once

#include "AppContextDelegate.h"
#include "EarthEventDelegate.h"
#include "PianoPlayerDelegate.h"
#include "stage/LayerColor.h"

namespace stage {
class LabelTTF;
class Scene;
}  // namespace stage

class Earth3DLayer;
class EqVisualizerSprite;
class MyButton;
class NoteSpriteManager;
class OverlayPanel;
class PauseMenu;
class PianoPlayer;
class SongItem;
struct AppUIDefinition;

class PlayWorldScene : public stage::LayerColor,
                       public PianoPlayerDelegate,
                       public AppContextDelegate,
                       public EarthEventDelegate {
public:
    // Commands of the screen and of the panels it opens.
    static constexpr int kBrowser = 3;
    static constexpr int kResume = 4;
    static constexpr int kBack = 5;
    static constexpr int kPause = 11;
    static constexpr int kPlayThis = 14;
    static constexpr int kSkipPrelude = 18;
    static constexpr int kAchievement = 54;
    static constexpr int kRanking = 55;
    static constexpr int kRankingToo = 56;
    static constexpr int kClosePanel = 57;
    static constexpr int kPanelBack = 59;
    static constexpr int kNameSet = 62;
    static constexpr int kRebuildGlobe = 64;
    static constexpr int kOverlayZ = 200;
    static constexpr int kButtonZ = 50;

    // An engine scene holding the screen, laid out and playing its first random song.
    static stage::Scene* scene();
    // A screen, autoreleased; null on failure.
    static PlayWorldScene* create();
    using LayerColor::init;
    bool init() override;
    // Forgets the player's delegate and the command target when they are still the screen.
    ~PlayWorldScene() override;

    // The globe, the note area, the labels, the buttons and the level meter.
    void makeLayout();
    // The screen becomes the player's delegate and plays a random song.
    void preparePlayer();
    // Replaces the globe by a new one reporting to the screen.
    void buildWorldEarth3DLayer();
    // A random album of the local album list, then a random song of it; nothing without either.
    void selectSongRandom();
    // Plays the current song as a time-limited demonstration.
    void startPlay();

    bool isMenuShow() const;
    // Slides out every shown panel and forgets it.
    void removeAllMenu();
    // The pause panel, titled with the current song.
    void pausePlayMenu();
    // The achievement panel, in place of any other panel.
    void showAchievement();
    // The ranking panel, in place of any other panel.
    void showRanking();
    // The achievement panel, when shown, shows the current user name.
    void updateSubLayerUI();

    void playCommand(int command, int param) override;
    void playNoteNotify(MidiEvent* event) override;
    void playComingNoteNotify(MidiEvent* event) override;
    void playEvent(int type, int a, int b) override;
    void keyBackClicked() override;
    void earthEvent(int event, int value) override;
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<stage::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<stage::Touch*>& touches) override;
    // The note sprites follow the player's clock; the level meter falls.
    void update(float dt) override;

    Earth3DLayer* getGlobe() const { return globe; }
    SongItem* getCurrentSong() const { return currentSong; }
    int getAlbumIndex() const { return albumIndex; }
    NoteSpriteManager* getNoteManager() const { return noteManager; }
    stage::LabelTTF* getTitleLabel() const { return titleLabel; }
    stage::LabelTTF* getAlbumLabel() const { return albumLabel; }
    MyButton* getPlayButton() const { return playButton; }
    EqVisualizerSprite* getLevelMeter() const { return levelMeter; }
    PauseMenu* getPauseMenu() const { return pauseMenu; }

private:
    PlayWorldScene() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // The right-aligned title and album labels.
    void addLabels();
    // The back arrow and "Play >>".
    void addButtons();
    void addLevelMeter();
    // Adds a panel at the overlay z, sliding in; answers it.
    template <class Panel>
    Panel* showOverlay(Panel* panel);
    // "Play >>": the game scene with the current song, or the lock notice.
    void playCurrentSong();
    // Makes `song` the current song (retained), releasing the one before.
    void setCurrentSong(SongItem* song);

    PianoPlayer* player = nullptr;             // the shared player, a child while the screen is shown
    NoteSpriteManager* noteManager = nullptr;  // globe mode; retained
    stage::LabelTTF* titleLabel = nullptr;     // child: the song's title
    stage::LabelTTF* albumLabel = nullptr;     // child: "[ album ]"
    stage::Vec2 notePoint;                     // where note effects start
    stage::Size window;                        // the window size at creation
    EqVisualizerSprite* levelMeter = nullptr;  // child
    PauseMenu* pauseMenu = nullptr;            // child while shown
    AppUIDefinition* metrics = nullptr;        // shared screen metrics
    Earth3DLayer* globe = nullptr;             // child
    MyButton* playButton = nullptr;            // child: "Play >>"
    SongItem* currentSong = nullptr;           // retained
    int albumIndex = -1;                       // album of the current song; -1 before the first pick
    OverlayPanel* achievementPanel = nullptr;  // child while shown
    OverlayPanel* rankingPanel = nullptr;      // child while shown
};
