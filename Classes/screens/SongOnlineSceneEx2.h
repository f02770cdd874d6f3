// The song browser: the album pane and at most one sub-list pane, the melody-track picker over
// them, and the prompts that lead from a chosen entry to the game scene.
#pragma once

#include "FramedPanel.h"
#include "SongListViewDelegate.h"

namespace stage {
class Scene;
}

class SongItem;
class SongListViewEx2;
class SongMelodySelectView;

class SongOnlineSceneEx2 : public FramedPanel, public SongListViewDelegate {
public:
    // Scene commands.
    static constexpr int kSoloMode = 13;
    static constexpr int kSelect = 29;
    static constexpr int kPlayPending = 32;
    static constexpr int kBack = 59;
    static constexpr int kKeys = 73;
    static constexpr int kPickerDone = 81;
    static constexpr int kRefresh = 91;

    // An engine scene holding the browser.
    static stage::Scene* scene();
    // A browser, autoreleased; null on failure.
    static SongOnlineSceneEx2* create();
    using LayerColor::init;
    bool init() override;
    // Forgets the command target when it is still the browser.
    ~SongOnlineSceneEx2() override;

    void playCommand(int command, int param) override;
    // The back and menu keys send command 73, which the browser leaves alone.
    void keyBackClicked() override;
    void keyMenuClicked() override;
    // Event 1 chooses the pane's entry; event 2 asks to delete it.
    void songListViewEventNotify(int event, const char* localPath, int index) override;

    // Shows the album pane (made on first use) or moves it one window to the left.
    void showSongListView(bool show);
    // Replaces the sub-list pane by one for `entry` (or removes it).
    void showSongListSubView(bool show, SongItem* entry);
    // Opens the melody-track picker for the visible pane's entry, or closes it.
    void showSongMelodyView(bool show);
    // Plays `entry` in the game scene; null does nothing.
    void playSong(SongItem* entry, bool unusedFlag, int unused);
    // Opens an album, asks about a due song, plays an open one, or opens the picker.
    void selectSong(SongItem* entry);
    // Nothing: this browser has no toolbar.
    void showSongToolbar(bool show) { (void)show; }
    // Puts a file opened from outside at the top of the player's MIDI list and opens that list.
    void showMyMidiList();

    SongListViewEx2* getRootPane() const { return rootPane; }
    SongListViewEx2* getSubPane() const { return subPane; }
    SongMelodySelectView* getPicker() const { return picker; }

protected:
    SongOnlineSceneEx2() = default;
    // An engine scene holding `browser` (none when it is null).
    static stage::Scene* sceneHolding(SongOnlineSceneEx2* browser);
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // A pane of width x height listing `entry`'s contents (null: the root list).
    virtual SongListViewEx2* createPane(SongItem* entry, int width, int height);
    // Whether opening an album of `instrument` makes that instrument current.
    virtual bool takesAlbumInstrument(int instrument) const;
    // A chosen song whose melody is set: plays when open, asks when due.
    virtual void playChosenSong(SongItem* entry);
    // Back with no sub-list shown: the start menu.
    virtual void backFromRoot();

private:
    // The sub-list pane when there is one, else the album pane.
    SongListViewEx2* visiblePane() const;
    // A pane for `entry` (null: the albums) at its place.
    SongListViewEx2* makePane(SongItem* entry);
    // The box of a due song: its mistake allowance and "PLAY".
    void showDueSongBox(SongItem* entry);
    // The box asking whether to delete the visible pane's entry.
    void showDeletePrompt();
    // The backgrounds behind the panes.
    void addBackgrounds();

    SongListViewEx2* rootPane = nullptr;     // child: the albums
    SongListViewEx2* subPane = nullptr;      // child: the entries of the album opened, or null
    SongMelodySelectView* picker = nullptr;  // child while shown, else null
    SongItem* selectedEntry = nullptr;       // entry last chosen; not retained (its list keeps it)
};
