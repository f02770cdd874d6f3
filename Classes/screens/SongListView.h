// The song table of the recordings list and the online browser: one page of a song list as rows,
// a bottom bar with the page information and the delete-mode switch, a refresh button and a
// loading indicator.
#pragma once

#include "AppContextDelegate.h"
#include "OnlineSongDelegate.h"
#include "stage/Layer.h"
#include "stage/TableView.h"

class LoadingSprite;
class MyButton;
class MyTableView;
class SongItem;
class SongList;
class SongListViewDelegate;
struct AppUIDefinition;

namespace stage {
class LabelTTF;
}

class SongListView : public stage::Layer,
                     public stage::TableViewDataSource,
                     public stage::TableViewDelegate,
                     public OnlineSongDelegate,
                     public AppContextDelegate {
public:
    static constexpr int kDeleteMode = 92;  // the switch in list mode 0
    static constexpr int kNormalMode = 93;  // the switch in list mode 1
    static constexpr int kFetchSong = 14;   // fetch the selected entry's file
    static constexpr int kPrevPage = 70;    // to the scene
    static constexpr int kNextPage = 71;    // to the scene
    static constexpr int kRefresh = 72;     // to the scene

    // A table of width x height, autoreleased; null on failure.
    static SongListView* create(int width, int height);
    using Layer::init;
    bool init() override;
    ~SongListView() override;

    // Shows `list` (retained) from its first row, in list mode 0, and loads it.
    void setSongList(SongList* list);
    SongList* getSongList() const { return list; }
    // Refreshes the page information of a loaded list, else loads it (the indicator while a request runs).
    void loadSongList();
    // Allows delete mode (the switch shown) or not.
    void enableDeleteMode(bool allow);
    // Reloads the table now.
    void refreshUI();
    void setListMode(int mode);
    int getListMode() const { return listMode; }
    int getSelectIndex() const { return selectedRow; }
    // The list's entry at `row` while the selected row lies within the list, else null.
    SongItem* getSongItemByIndex(int row) const;
    void showLoadingUI(bool show);
    void showRefreshButton(bool show);
    void setDelegate(SongListViewDelegate* receiver) { delegate = receiver; }

    // List loaded or failed, song ready or its download failed.
    void songEventNotify(int event, int value) override;
    // 92 and 93 switch the list mode; 14 fetches the selected entry.
    void playCommand(int command, int param) override;

    // Table: rows of 1.5 x int(60 x UI scale), album lists int(100 x UI scale).
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    stage::Size cellSizeForTable(stage::TableView* table) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, unsigned index) override;
    unsigned numberOfCellsInTableView(stage::TableView* table) override;

    // A pending reload runs once at the next drawing.
    void visit(stage::Renderer& renderer, const stage::AffineTransform& parentTransform) override;

    MyTableView* getTable() const { return table; }
    MyButton* getDeleteModeButton() const { return deleteModeButton; }
    MyButton* getRefreshButton() const { return refreshButton; }
    LoadingSprite* getLoadingSprite() const { return loading; }
    stage::LabelTTF* getPageLabel() const { return pageLabel; }
    MyButton* getPrevButton() const { return prevButton; }
    MyButton* getNextButton() const { return nextButton; }

private:
    SongListView() = default;

    // A new table above the bottom bar; the reload waits for the next drawing.
    void buildSongListView();
    // The page label and buttons (only without delete mode, not local, over one page).
    void showPageInfo();
    // The delete-mode switch's text and command for the list mode.
    void showDeleteModeButton();
    // A bar button of the view's colours at `at`.
    MyButton* makeButton(const char* text, float width, float fontSize, const stage::Vec2& at, int command);
    // Drops the selected entry (and its events).
    void clearSelection();
    // Song ready: an online entry joins the downloaded songs; the scene is told to open it.
    void songReady();
    // Fills the row: separator, title, action, favourites and level.
    void fillCell(stage::TableViewCell* cell, unsigned row, const stage::Size& size);

    MyButton* prevButton = nullptr;            // child, made on first use
    MyButton* nextButton = nullptr;            // child, made on first use
    stage::LabelTTF* pageLabel = nullptr;      // child, made on first use
    int barHeight = 0;                         // bottom bar: int(int(30 x UI scale) x 1.6)
    MyButton* deleteModeButton = nullptr;      // child, made on first use
    MyTableView* table = nullptr;              // child
    bool reloadPending = false;                // the table reloads at the next drawing
    SongList* list = nullptr;                  // retained; the view receives its events
    MyButton* refreshButton = nullptr;         // child, made on first use
    float width = 0;                           // view size given to create
    float height = 0;                          // view size given to create
    AppUIDefinition* metrics = nullptr;        // shared screen metrics
    LoadingSprite* loading = nullptr;          // child while shown, else null
    int selectedRow = -1;                      // last tapped row; -1 none
    SongItem* selected = nullptr;              // retained; the view receives its events
    SongListViewDelegate* delegate = nullptr;  // the scene; not owned
    int listMode = 0;                          // 0 normal, 1 delete mode
    bool deleteAllowed = false;                // set by enableDeleteMode
};
