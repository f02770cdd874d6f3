// The first song book: the level albums, and for a chosen album its songs with their locks; a
// chosen song is taken when the total score reaches the score it needs.
#pragma once

#include "AppContextDelegate.h"
#include "stage/LayerColor.h"

namespace stage {
class Scene;
}

class AlbumListItem;
class MyButton;
class PlayListItem;
class PlayListView;
class SongSetListView;
struct AppUIDefinition;

class SongBookScene : public stage::LayerColor, public AppContextDelegate {
public:
    // A new scene holding the book; with an album of 0 or more its songs show at once.
    static stage::Scene* scene(int album);
    static SongBookScene* create(int album);
    using LayerColor::init;
    bool init(int album);
    ~SongBookScene() override;

    // 16 opens the album selected in the album list, 17 goes back to it, 29 chooses a song row.
    void playCommand(int command, int param) override;
    // Back: the game scene; the menu key does nothing.
    void keyBackClicked() override;
    void keyMenuClicked() override {}

    // The album list, sliding in over the song list with `animate`.
    void showAlbum(bool animate);
    // Album i's songs, sliding in from the right with `animate`.
    void selectAlbum(int i, bool animate);
    // A song row: taken when the level allows, else the "too low" message.
    void selectSong(int row);

    SongSetListView* getAlbumView() const { return albumView; }
    PlayListView* getSongView() const { return songView; }
    MyButton* getTitleButton() const { return titleButton; }
    MyButton* getBackButton() const { return backButton; }
    PlayListItem* getTakenSong() const { return takenSong; }
    int getSelectedAlbum() const { return selectedAlbum; }

private:
    SongBookScene() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // The size of either list: the window less the title bar.
    stage::Size listSize() const;
    // Moves a view to x, in 0.4 s with a fade-in when animated, else at once.
    static void slide(stage::Node* view, float x, bool animate);

    int startAlbum = -1;                   // album whose songs open at start, or -1
    MyButton* titleButton = nullptr;       // child across the top
    MyButton* backButton = nullptr;        // child over the song list, or null
    SongSetListView* albumView = nullptr;  // child
    PlayListView* songView = nullptr;      // child while an album is open
    AlbumListItem* chosenAlbum = nullptr;  // the album open, retained, or null
    int selectedAlbum = -1;                // the album a song was chosen from
    PlayListItem* takenSong = nullptr;     // the song taken last, retained, or null
    AppUIDefinition* ui = nullptr;         // shared screen metrics
};
