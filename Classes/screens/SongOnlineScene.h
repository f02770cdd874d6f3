// The recordings list: the player's free-play takes and the shipped sample songs in one table, to
// hear one again in free play or to delete a take.
#pragma once

#include "FramedPanel.h"
#include "SongListViewDelegate.h"

namespace stage {
class Scene;
}
class SongList;
class SongListManager;
class SongListView;

class SongOnlineScene : public FramedPanel, public SongListViewDelegate {
public:
    static constexpr int kBack = 13;           // back arrow: free play, current song unchanged
    static constexpr int kSelectSong = 29;     // the tapped recording plays in free play
    static constexpr int kRefresh = 72;        // refresh button
    static constexpr int kBackKey = 73;        // back and menu keys
    static constexpr int kRecordings = 90;     // load the recordings list
    static constexpr int kDeleteSong = 91;     // "Yes" of the delete prompt
    static constexpr int kCloseBox = 37;       // "No" of the delete prompt
    static constexpr int kRecordingsMode = 1;  // the only mode anything opens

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
    // 1 plays the selected entry, 2 asks whether to delete it.
    void songListViewEventNotify(int event, const char* localPath, int index) override;

    // The table of (window width, window height - 10 x UI scale) at (0, 0).
    void showSongListView();
    // The selected recording becomes the current song; free play opens and plays it.
    void selectSong();

    SongListView* getSongListView() const { return songTable; }

private:
    SongOnlineScene() = default;

    // The recordings first, then the samples of the language, in the table with delete mode.
    void showRecordings();
    // Removes the selected entry and saves the list; a failed write keeps the row and says so.
    void deleteSelected();

    SongListManager* listManager = nullptr;  // retained
    SongList* currentList = nullptr;         // the list last handed to the table (which retains it)
    SongListView* songTable = nullptr;       // child
    int mode = kRecordingsMode;              // 1 recordings list
};
