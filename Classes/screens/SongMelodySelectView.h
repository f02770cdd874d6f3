// The melody-track picker: lists the channels of an imported song with a level meter each, plays it
// as a demonstration, mutes channels on request and stores the chosen channel as the melody code.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "FramedPanel.h"
#include "PianoPlayerDelegate.h"
#include "stage/RefArray.h"
#include "stage/TableView.h"

class LoadingSprite;
class MidiParserEx;
class MyButton;
class PianoPlayer;
class ProgressSprite;
class SongItem;
class SpeakerSprite;

class SongMelodySelectView : public FramedPanel,
                             public stage::TableViewDataSource,
                             public stage::TableViewDelegate,
                             public PianoPlayerDelegate {
public:
    // Commands of the picker.
    static constexpr int kSeek = 22;
    static constexpr int kMute = 36;
    static constexpr int kClose = 81;
    static constexpr int kHint = 108;
    static constexpr int kShare = 109;

    AppContextDelegate* commandTarget = nullptr;  // receives command 81; set by the opener, not owned

    // A picker for `song` (not retained) of width x height points, autoreleased; null on failure.
    static SongMelodySelectView* create(SongItem* song, int width, int height);
    // Closes the picker in `slot`, handing the player back to `owner`; then, for a song, opens one
    // over the window at `z` of `owner`, reporting to it. `slot` ends as the picker shown, or null.
    static void replace(SongMelodySelectView*& slot, FramedPanel* owner, SongItem* song, int z);
    using LayerColor::init;
    bool init() override;
    // Forgets the player's delegate when it is still the picker.
    ~SongMelodySelectView() override;

    void playCommand(int command, int param) override;

    // Table data source and delegate.
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    stage::Size cellSizeForTable(stage::TableView* table) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, unsigned row) override;
    unsigned numberOfCellsInTableView(stage::TableView* table) override;

    // Player events: the progress bar follows event 14; sounding notes move their channel's meter.
    void playEvent(int type, int a, int b) override;
    void playNoteNotify(MidiEvent* event) override;

    // Modal: swallows every touch at priority 0.
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(stage::Touch* touch) override;
    // Draws, then performs a pending reload once.
    void visit(stage::Renderer& renderer, const stage::AffineTransform& parentTransform) override;

    // The picture of a channel's program.
    static const char* getInstrumentIcon(int program, int channel);
    // The shown name of the channel's last program.
    const char* getmidiInstrument(int channel) const;
    SpeakerSprite* getSpeakerSprite(int row) const { return meters.at(static_cast<size_t>(row)); }
    int getSelectIndex() const { return selectedRow; }
    // Reloads the table now.
    void refreshUI();
    // Nothing to do: the song is loaded by init.
    void loadSongMelody() {}
    // Makes the row's channel the melody (99 for a song of one channel).
    void setMelodyChannel(int row);
    // Mutes or unmutes the row's channel.
    void setMuteChannel(int row);
    // Hands the shared player back to `owner` paused and silent, no longer reporting to the picker.
    void releasePlayer(stage::Node* owner);

    stage::TableView* getTable() const { return table; }
    ProgressSprite* getProgressBar() const { return progressBar; }
    MyButton* getPlayButton() const { return playButton; }
    MyButton* getShareButton() const { return shareButton; }
    MyButton* getInfoButton() const { return infoButton; }
    MidiParserEx* getParser() const { return parser.get(); }

private:
    SongMelodySelectView();
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // Reads and parses the song; answers the channels it uses (0 when it cannot be read).
    int parseSong();
    // Starts the demonstration of a song with channels, or shows why there is none.
    void startSong(int channels);
    // The progress bar, the table and the three buttons.
    void makeLayout();
    // A square picture button of `side` in `parent`, sending `command` and `param` to the picker.
    MyButton* makeButton(stage::Node* parent, const char* picture, float side, const stage::Vec2& at,
                         int command, int param);
    // Fills `cell` for row `row` of a table `width` wide.
    void fillCell(stage::TableViewCell* cell, unsigned row, float width);
    // The background, star and icon of a row.
    void addRowPictures(stage::TableViewCell* cell, int channel, bool selected, float width);

    MyButton* playButton = nullptr;                  // child: plays the chosen melody
    MyButton* shareButton = nullptr;                 // child: opens the upload panel
    MyButton* infoButton = nullptr;                  // child: the hint box
    int topMargin = 0;                               // room above the progress bar while it is laid out
    stage::TableView* table = nullptr;               // child: one row per used channel
    bool reloadPending = false;                      // the table reloads after the next draw
    stage::Size panelSize;                           // from create
    std::unique_ptr<MidiParserEx> parser;            // the song's channels
    LoadingSprite* loading = nullptr;                // "Waiting..." indicator; never shown
    int selectedRow = -1;                            // the row chosen as melody, -1 for none
    SongItem* song = nullptr;                        // the entry being set up; not retained
    PianoPlayer* player = nullptr;                   // the shared player
    ProgressSprite* progressBar = nullptr;           // child: the song's progress, seeks on touch
    int barAllowance = 0;                            // hb: the title bar's room
    stage::RefArray<SpeakerSprite> meters;           // one per used channel, in row order
    std::array<SpeakerSprite*, 40> channelMeters{};  // the meter of each channel slot, or null
};
