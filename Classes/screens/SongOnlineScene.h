// The recordings list (mode 1): the player's free-play takes and the shipped sample songs in one
// table, to hear one again in free play or to delete a take; and the online song browser (mode 0):
// a toolbar of lists, server pages, a search panel, the downloaded songs and the local albums.
#pragma once

#include <string>

#include "FramedPanel.h"
#include "SongListViewDelegate.h"

namespace stage {
class Scene;
}
class SongItem;
class SongList;
class SongListManager;
class SongListView;
class SongMelodySelectView;
class SongSearchView;
class SongToolbar;

class SongOnlineScene : public FramedPanel, public SongListViewDelegate {
public:
    static constexpr int kBack = 13;           // back arrow: free play, current song unchanged
    static constexpr int kSelectSong = 29;     // the tapped recording plays in free play
    static constexpr int kRefresh = 72;        // refresh button
    static constexpr int kPickerDone = 81;     // melody-track picker: 1 plays, else closes it
    static constexpr int kBackKey = 73;        // back and menu keys
    static constexpr int kRecordings = 90;     // load the recordings list
    static constexpr int kDeleteSong = 91;     // "Yes" of the delete prompt
    static constexpr int kCloseBox = 37;       // "No" of the delete prompt
    static constexpr int kRecordingsMode = 1;  // the only mode anything opens
    static constexpr int kOnlineMode = 0;      // the online song browser
    // Commands of the online browser.
    static constexpr int kNewest = 66;          // list style 0
    static constexpr int kMostDownloaded = 67;  // list style 1; the search panel stays
    static constexpr int kStyleTwo = 68;        // list style 2
    static constexpr int kShowSearch = 69;      // the search panel
    static constexpr int kPrevPage = 70;        // "< Prev"
    static constexpr int kNextPage = 71;        // "Next >"
    static constexpr int kSearch = 74;          // the search panel's edit-box text
    static constexpr int kAlbums = 75;          // the local album list
    static constexpr int kUpload = 76;          // "OK" of the upload prompt
    static constexpr int kUploadPrompt = 77;    // the upload prompt
    static constexpr int kAllSongs = 78;        // list style 5
    static constexpr int kWaiting = 87;         // list style 3
    static constexpr int kDownloaded = 88;      // the downloaded songs
    static constexpr int kKeyword = 620;        // a keyword button of the search panel

    // An engine scene holding create(mode, flag); the flag has no effect.
    static stage::Scene* scene(int mode, bool flag);
    // A new scene layer in `mode`, autoreleased; null on failure.
    static SongOnlineScene* create(int mode, bool flag);
    using LayerColor::init;
    bool init() override;
    ~SongOnlineScene() override;

    void playCommand(int command, int param) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;
    // 1 opens an album or plays the selected entry, 2 asks whether to delete it.
    void songListViewEventNotify(int event, const char* localPath, int index) override;

    // The table of (window width - toolbar width, window height - 10 x UI scale) right of the toolbar.
    void showSongListView();
    // The toolbar at the left (with `show`); either way the table leaves room for it.
    void showSongToolbar(bool show);
    // Shows the search panel (made and given the keywords on first use) or removes it.
    void showSearchView(bool show);
    // Removes any melody-track picker; with `show` opens one for the table's selected entry.
    void showSongMelodyView(bool show);
    // Mode 1: the selected recording plays in free play; mode 0: the selected song in the game.
    void selectSong();
    // `entry` becomes the current song and the game scene opens; null does nothing.
    void playSong(SongItem* entry);

    SongListView* getSongListView() const { return songTable; }
    SongToolbar* getToolbar() const { return toolbar; }
    SongSearchView* getSearchView() const { return searchView; }
    SongMelodySelectView* getMelodyView() const { return picker; }
    SongListManager* getListManager() const { return listManager; }
    SongList* getCurrentList() const { return currentList; }

private:
    SongOnlineScene() = default;

    // The recordings first, then the samples of the language, in the table with delete mode.
    void showRecordings();
    // Removes the selected entry and saves the list; a failed write keeps the row and says so.
    void deleteSelected();
    // The online browser's commands; false for the others.
    bool playOnlineCommand(int command);
    // `list` becomes the current list and goes to the table, loaded, delete mode allowed or not.
    void showList(SongList* list, bool allowDelete);
    // List style `style`, then its first page.
    void showFirstPage(int style);
    // The page `page` of the manager, when it lies within the current list's pages.
    void showPage(int page);
    // A search for the keyword taken from the panel, then the panel goes.
    void search(const std::string& keyword);
    // An album row: the album's songs from its play list.
    void openAlbum(const char* path, int row);
    // The box asking for a song file to upload.
    void showUploadPrompt();

    SongToolbar* toolbar = nullptr;          // child; null in mode 1
    int toolbarWidth = 0;                    // int(220 x UI scale) in mode 0, 0 in mode 1
    SongListManager* listManager = nullptr;  // retained
    SongList* currentList = nullptr;         // the list last handed to the table (which retains it)
    SongListView* songTable = nullptr;       // child
    SongMelodySelectView* picker = nullptr;  // child while shown, else null
    SongSearchView* searchView = nullptr;    // child while shown, else null
    int mode = kRecordingsMode;              // 1 recordings list, 0 online browser
};
