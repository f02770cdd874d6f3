// The panel suggesting four songs, each from a random album with a random instrument: a tap plays
// one as a demonstration, "Play" opens the game scene with it, "Next..." draws four new ones.
#pragma once

#include "AppContextDelegate.h"
#include "PianoPlayerDelegate.h"
#include "stage/LayerColor.h"
#include "stage/TableView.h"

namespace stage {
class Scene;
}
class MyButton;
class MyTableView;
class SongItem;
class SongList;
struct AppUIDefinition;

class RecommendSongLayer : public stage::LayerColor,
                           public AppContextDelegate,
                           public stage::TableViewDataSource,
                           public stage::TableViewDelegate,
                           public PianoPlayerDelegate {
public:
    static constexpr int kPlay = 14;     // "Play"
    static constexpr int kClose = 37;    // "More..." and the back key
    static constexpr int kNext = 71;     // "Next..."
    static constexpr int kNotice = 619;  // the "select a song" notice closed
    static constexpr int kDraws = 4;     // songs a draw suggests

    // A new panel, autoreleased; null on failure.
    static RecommendSongLayer* create();
    // An engine scene holding a new panel.
    static stage::Scene* scene();
    using LayerColor::init;
    bool init() override;
    ~RecommendSongLayer() override;

    // Fills the list with four songs drawn from the local albums.
    void prepareSongs();
    // The instrument a song gets for the drawn instrument-table row: kits, shakers and blown
    // instruments fall back where the song or the settings cannot use them.
    static int instrumentFor(const SongItem* song, int drawnRow);

    void playCommand(int command, int param) override;
    void keyBackClicked() override;

    // Table: rows of 80 x UI scale, a tap plays the row's demonstration.
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    stage::Size cellSizeForTable(stage::TableView* table) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, unsigned index) override;
    unsigned numberOfCellsInTableView(stage::TableView* table) override;

    // Claims and swallows every touch, so nothing under the panel answers.
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(stage::Touch* touch) override;

    SongList* getSongList() const { return songs; }
    MyTableView* getTable() const { return table; }
    int getSelectedRow() const { return selectedRow; }
    MyButton* getNextButton() const { return nextButton; }
    MyButton* getPlayButton() const { return playButton; }
    MyButton* getMoreButton() const { return moreButton; }

private:
    RecommendSongLayer() = default;

    // Backdrop, table, title and the three buttons, fitted into the window's width.
    void makeLayout();
    // A TrueType button of bw x bh in the panel's colour at `at`, sending `command` to the panel.
    MyButton* addButton(const char* text, float fontSize, bool underline, const stage::Vec2& at, int command);
    // Plays the selected song in the game scene, or asks for a selection.
    void playSong();
    // The remembered instrument again; the player paused and handed to the panel's parent; the panel
    // leaves.
    void close();
    void fillCell(stage::TableViewCell* cell, unsigned row, const stage::Size& size);

    AppUIDefinition* metrics = nullptr;  // shared screen metrics
    MyTableView* table = nullptr;        // child
    int selectedRow = -1;                // row playing its demonstration; -1 none
    SongList* songs = nullptr;           // retained; the drawn songs
    int instrumentToRestore = 0;         // current instrument when the panel was made
    MyButton* nextButton = nullptr;      // child
    MyButton* playButton = nullptr;      // child
    MyButton* moreButton = nullptr;      // child
};
