// The song-sharing panel: sends one song under a typed name, or every album song in turn, to the
// shared song database.
#pragma once

#include <string>

#include "FramedPanel.h"
#include "MyHttpClientDelegate.h"

namespace stage {
class EditBox;
class Scene;
}  // namespace stage

class MyButton;
class SongItem;
class SongList;

class UploadSongLayer : public FramedPanel, public MyHttpClientDelegate {
public:
    // Commands of the panel's buttons.
    static constexpr int kClose = 37;
    static constexpr int kBatchUpload = 110;
    static constexpr int kBatchStop = 111;
    static constexpr int kSingleUpload = 112;

    // A panel for `song` (retained; null: the batch panel over every album), autoreleased.
    static UploadSongLayer* create(SongItem* song);
    // A scene holding the batch panel.
    static stage::Scene* scene();
    using LayerColor::init;
    bool init() override;
    // Forgets the HTTP client's delegate when it is still the panel; releases the lists and songs.
    ~UploadSongLayer() override;

    void playCommand(int command, int param) override;
    // The back key closes the panel.
    void keyBackClicked() override;
    // The upload's result.
    void onMyHttpEvent(int code, int value) override;

    // Swallows every touch at priority 0, so nothing under the panel reacts.
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    void onTouchCancelled(stage::Touch* touch) override;

    // The song of the current upload (not retained).
    void setSong(SongItem* song);
    // Uploads the edit box's name when it has more than 2 characters, else shows why not.
    void checkUploadSongName();
    // Sends the single song under `name`.
    void uploadSingleSong(const char* name);
    // Batch: starts (or, with `restart`, starts over) and goes on with the next song.
    void startUpload(bool restart);
    // Batch: stops after the current song.
    void stopUpload() { stopped = true; }
    // Batch: uploads the next song of the albums.
    void uploadNext();

    MyButton* getStatusLine() const { return statusLine; }
    MyButton* getResultLine() const { return resultLine; }
    MyButton* getActionButton() const { return actionButton; }
    MyButton* getStopButton() const { return stopButton; }
    stage::EditBox* getNameBox() const { return nameBox; }

private:
    UploadSongLayer() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // Lays out the lines, buttons and the name box of the panel's mode.
    void makeLayout();
    // A text-only line of `fontSize` at `at`.
    MyButton* makeLine(int fontSize, const stage::Vec2& at);
    // A button of `text` sending `command` to the panel at `at`.
    MyButton* makeButton(const char* text, int command, const stage::Vec2& at);
    // Loads the local album list for the batch run.
    void prepareUploadSongList();
    // Sends `song` to `path` of the song-database server (`name`: the single mode's typed name).
    void sendSong(SongItem* song, const char* name, const char* path);
    // The result line's text for `song`: its title, a blank and the localised `text`.
    void showResult(SongItem* song, const char* key);
    // Replaces a retained pointer.
    template <class T>
    static void hold(T*& slot, T* value);

    SongItem* singleSong = nullptr;     // the song to share; retained; null in batch mode
    MyButton* statusLine = nullptr;     // text line: the song's title or the batch state
    MyButton* resultLine = nullptr;     // text line: the upload's state
    MyButton* actionButton = nullptr;   // "Upload", later "Close"
    MyButton* stopButton = nullptr;     // "Stop", batch mode only
    SongList* albumList = nullptr;      // batch: the local album list; retained
    int albumIndex = 0;                 // batch: album being uploaded
    SongList* albumSongs = nullptr;     // batch: the current album's songs; retained
    SongItem* currentSong = nullptr;    // batch: the song being uploaded; retained
    bool stopped = false;               // batch: stop was pressed
    int songIndex = 0;                  // batch: song within albumSongs
    stage::EditBox* nameBox = nullptr;  // single mode: the name to share under
    int fontSize = 0;                   // f: text size of the lines and buttons
};
