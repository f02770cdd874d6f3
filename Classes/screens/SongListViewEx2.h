// One list pane of the song browser: the albums, or the entries of one album or special entry, in
// a table whose cells show titles, progress and locks; a tap opens, downloads or chooses an entry.
#pragma once

#include "AppContextDelegate.h"
#include "OnlineSongDelegate.h"
#include "stage/Layer.h"
#include "stage/TableView.h"

class LoadingSprite;
class MySpriteEx;
class SongItem;
class SongList;
class SongListCenter;
class SongListViewDelegate;
struct AppUIDefinition;
namespace stage {
class LabelTTF;
}

class SongListViewEx2 : public stage::Layer,
                        public stage::TableViewDataSource,
                        public stage::TableViewDelegate,
                        public OnlineSongDelegate,
                        public AppContextDelegate {
public:
    // Pane commands: open the chosen entry, and choose the entry of a grid cell.
    static constexpr int kOpenEntry = 14;
    static constexpr int kGridCell = 29;

    // A pane listing `parent`'s entries (null: the albums; retained) of width x height points,
    // autoreleased; null on failure.
    static SongListViewEx2* create(SongItem* parent, int width, int height);
    using Layer::init;
    bool init() override;
    // Releases the pending entry (after clearing its delegate), the list model and the parent.
    ~SongListViewEx2() override;

    // List and song events.
    void songEventNotify(int event, int value) override;
    // Table data source and delegate.
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    stage::Size cellSizeForTable(stage::TableView* table) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, unsigned row) override;
    unsigned numberOfCellsInTableView(stage::TableView* table) override;
    stage::Size cellSizeForIndex(stage::TableView* table, unsigned row) override;
    void playCommand(int command, int param) override;
    // Draws, then performs a pending reload once.
    void visit(stage::Renderer& renderer, const stage::AffineTransform& parentTransform) override;

    // Receiver of the pane's choices; not owned.
    void setDelegate(SongListViewDelegate* receiver) { delegate = receiver; }
    // Reloads the table now.
    void refreshUI();
    // The entry at a row and column, or null.
    SongItem* getSongItemByIndex(int row, int column) const;
    int getSelectIndex() const { return selectedRow; }
    // The entry last tapped, or null.
    SongItem* getPendingItem() const { return pendingItem; }
    SongItem* getParentItem() const { return parentItem; }
    SongListCenter* getListCenter() const { return listCenter; }
    stage::TableView* getTable() const { return table; }
    LoadingSprite* getLoadingSprite() const { return loading; }
    // Chooses the entry at (row, column): opens, downloads or reports it.
    virtual void selectSongItem(int row, int column);

    // An album or special entry (source 0 or 5), as opposed to a song.
    static bool isAlbumEntry(const SongItem* entry);

protected:
    SongListViewEx2() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // Gives `pane` its parent entry (retained) and size and runs init: the pane autoreleased, or null.
    static SongListViewEx2* setUp(SongListViewEx2* pane, SongItem* parent, int width, int height);
    // The root pane's model: the album list, loading.
    virtual SongListCenter* makeRootCenter();
    // Numbers an album's list and gives it the album's instrument.
    virtual void markAlbumList(SongList* list);
    // The cell's contents for an entry.
    virtual void fillCell(stage::TableViewCell* cell, unsigned row, const stage::Size& size);
    // Lets the pending entry go unless its request still runs; false while it runs.
    bool releasePending();
    // Hides the loading indicator or shows it at the pane's centre.
    void showLoading(bool show);
    // A label of `text` at `at` (left-aligned by default), z 3.
    static stage::LabelTTF* addLabel(stage::Node* cell, const std::string& text, float size,
                                     const stage::Color3B& colour, const stage::Vec2& at,
                                     const stage::Vec2& anchor = {0, 0.5f});
    // A picture of `side` x `side` at `at`, if the picture exists.
    static MySpriteEx* addPicture(stage::Node* cell, const char* file, int side, const stage::Vec2& at,
                                  int z);

    AppUIDefinition* metrics = nullptr;  // shared screen metrics

private:
    // Builds the list model for the parent entry and starts loading it.
    void initData();
    // The first page of a server or asset list of `style`, holding its page source.
    static SongList* firstPage(int style);
    // The list of the parent entry: an album's, a stored list or a server list.
    SongList* parentList();
    // The list of an album entry of source 0.
    SongList* albumSongList();
    // Puts the two entries of the player's own MIDI sources at the front of `list`.
    static void addMidiSourceEntries(SongList* list);
    // Makes the table anew, keeping the rows in place once a header or "More..." row was tapped.
    void buildSongListView();
    // A song entry's file is there (event 3) or is fetched.
    void openSong(SongItem* entry);
    // The song is ready: noted in the downloaded list when it came from the server, then reported.
    void songReady();
    // The download failed: a box that closes itself.
    void showDownloadFailed();
    // The title, progress and lock of an entry of lock 0 or 1.
    void addTitle(stage::TableViewCell* cell, SongItem* entry, unsigned row, const stage::Size& size);
    // The songs (not album or special rows) up to and including `row`.
    int songNumber(unsigned row) const;

    SongItem* parentItem = nullptr;            // whose contents are listed; null for the albums; retained
    stage::TableView* table = nullptr;         // child, remade by each rebuild
    bool reloadPending = false;                // the table reloads after the next draw
    stage::Size paneSize;                      // from create
    LoadingSprite* loading = nullptr;          // child while shown, else null
    int selectedRow = -1;                      // row last tapped, -1 for none
    SongItem* pendingItem = nullptr;           // entry last tapped; retained; the pane hears it
    SongListViewDelegate* delegate = nullptr;  // the scene; not owned
    SongListCenter* listCenter = nullptr;      // the list model; retained
    bool keepScroll = false;                   // a header or "More..." row was tapped
    int currentStage = 0;                      // the album reached (stage counter / 100)
};
