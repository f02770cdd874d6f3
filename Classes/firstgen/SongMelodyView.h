// The moderator's melody tool: plays one song of the shared database, lists its channels with their
// programs, mutes a tapped channel and makes it the melody, and sends the melody or a review status
// to the song-database server.
#pragma once

#include <memory>

#include "AppContextDelegate.h"
#include "OnlineSongDelegate.h"
#include "PianoPlayerDelegate.h"
#include "stage/LayerColor.h"
#include "stage/TableView.h"

namespace stage {
class LabelTTF;
}

class LoadingSprite;
class MidiParserEx;
class MyButton;
class PianoPlayer;
class ProgressSprite;
class SongItem;
struct AppUIDefinition;

class SongMelodyView : public stage::LayerColor,
                       public stage::TableViewDataSource,
                       public stage::TableViewDelegate,
                       public OnlineSongDelegate,
                       public PianoPlayerDelegate,
                       public AppContextDelegate {
public:
    // A panel of w x h for `song` (retained), autoreleased; null on failure.
    static SongMelodyView* create(SongItem* song, float w, float h);
    using LayerColor::init;
    bool init() override;
    // Stops being the song's and the player's delegate.
    ~SongMelodyView() override;
    // Leaving the screen: answers that come later no longer reach the panel.
    void onExit() override;

    // The name of a channel's program: "鼓" for channel 9, "【空】" above 127.
    const char* getmidiInstrument(int channel) const;
    // The program name table.
    static const char* programName(int program);
    // The melody label: the melody code and the review status.
    void updateMelodyInfo();
    // Reloads the table now.
    void refreshUI();
    // Shows the "操作中..." indicator or hides it.
    void showLoadingUI(bool show);
    int getSelectIndex() const { return selectedRow; }
    stage::Size getWinSize() const { return panelSize; }

    void playCommand(int command, int param) override;
    void songEventNotify(int event, int value) override;
    void playEvent(int type, int a, int b) override;

    unsigned numberOfCellsInTableView(stage::TableView* table) override;
    stage::Size cellSizeForTable(stage::TableView* table) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, unsigned row) override;
    // A row becomes the melody and its channel's mute flag flips.
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;

    // Modal: claims every touch at priority 0.
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(stage::Touch* touch) override;
    // Draws, then performs a pending reload once.
    void visit(stage::Renderer& renderer, const stage::AffineTransform& parentTransform) override;

    stage::LabelTTF* getMelodyLabel() const { return melodyLabel; }
    LoadingSprite* getLoading() const { return loading; }
    MidiParserEx* getParser() const { return parser.get(); }
    stage::TableView* getTable() const { return table; }

private:
    SongMelodyView();
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // The progress bar at the left; its seeks come to the panel.
    void buildProgressBar();
    // The table of channels.
    void buildSongMelodyView();
    // The button row along the bottom and the melody label.
    void buildButton();
    // Sends a request when `sent` is 0 (the request went out) and shows the indicator.
    void afterRequest(int sent);
    // The one-button answer box on the parent, closing itself after 3.5 s.
    void showAnswer(const char* key, const char* defaultText);
    // Stops receiving the song's answers and the player's events.
    void detach();

    MyButton* playButton = nullptr;          // child: "弹奏"
    MyButton* setMelodyButton = nullptr;     // child: "设置旋律"
    MyButton* backButton = nullptr;          // child: "返回"
    stage::LabelTTF* melodyLabel = nullptr;  // child: melody code and status
    int barHeight = 0;                       // int(int(30 x UI scale) x 1.4)
    stage::TableView* table = nullptr;       // child: one row per used channel
    bool reloadPending = false;              // reload after the next draw
    stage::Size panelSize;                   // from create
    AppUIDefinition* ui = nullptr;           // shared metrics
    std::unique_ptr<MidiParserEx> parser;    // the song's channels
    LoadingSprite* loading = nullptr;        // child while a request runs, else null
    int selectedRow = -1;                    // the row chosen, -1 for none
    SongItem* song = nullptr;                // the entry under review, retained
    PianoPlayer* player = nullptr;           // the shared player
    ProgressSprite* progressBar = nullptr;   // child
};
