// The panel suggesting four songs, each from a random album with a random instrument: a tap plays
// one as a demonstration, "Play" opens the game scene with it, "Next..." draws four new ones.
#include "RecommendSongLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MyMessageBox.h"
#include "MySpriteEx.h"
#include "MyTableView.h"
#include "PianoPlayer.h"
#include "SongItem.h"
#include "SongList.h"
#include "SongListManager.h"
#include "stage/Director.h"
#include "stage/LabelTTF.h"
#include "stage/Scene.h"
#include "stage/TableViewCell.h"
#include "stage/TouchDispatcher.h"

namespace {

// Draws random songs into a list and shows them as rows to hear or to open in the game. init fills
// the list before makeLayout builds the table that reads it; row taps then arrive at
// tableCellTouched and button taps at playCommand. The shared piano player is a child of the panel
// while it is open, and demos change the shared instrument; close hands the player to the parent
// and restores the instrument. Rows, taps and playSong share songs and selectedRow, so a change to
// either must be followed by a table reload.
const stage::Color3B kYellow{255, 255, 128};
const stage::Color3B kCyan{0, 255, 255};
const stage::Color3B kWhite{255, 255, 255};
constexpr int kAlbumListStyle = 10;    // the local album list
constexpr int kDemonstration = 4;      // play mode of a row's demo
constexpr int kMessageTimeOut = 3500;  // ms
constexpr uint8_t kBackdropOpacity = 180;

// lrand48() % n for n above 0.
int randomBelow(int n) {
    // lrand48() is never negative, so the result lies between 0 and n - 1.
    return static_cast<int>(lrand48() % n);
}

// A TrueType label anchored at its left middle.
void addLabel(stage::Node* cell, const std::string& text, float size, const stage::Color3B& colour,
              const stage::Vec2& at) {
    stage::LabelTTF* label = stage::LabelTTF::create(text, AppContext::sharedContext()->fontName, size);
    label->setAnchorPoint({0, 0.5f});
    label->setColor(colour);
    label->setPosition(at);
    cell->addChild(label);
}

}  // namespace

RecommendSongLayer* RecommendSongLayer::create() {
    RecommendSongLayer* panel = new RecommendSongLayer();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

stage::Scene* RecommendSongLayer::scene() {
    stage::Scene* scene = stage::Scene::create();
    if (RecommendSongLayer* panel = create()) scene->addChild(panel);
    return scene;
}

RecommendSongLayer::~RecommendSongLayer() {
    // The player holds a raw pointer to its delegate. It is cleared just when it is this panel, so
    // that another delegate stays in place.
    PianoPlayer* player = AppContext::sharedContext()->sharePianoPlayer();
    if (player->delegate == this) player->delegate = nullptr;
    // songs is still null when init failed before creating it.
    if (songs) songs->release();
}

bool RecommendSongLayer::init() {
    stage::Size window = stage::Director::shared()->getWinSize();
    if (!LayerColor::init(stage::Color4B{0, 0, 0, 220}, window.width, window.height)) return false;
    AppContext* context = AppContext::sharedContext();
    // Saved before a demo can change the shared instrument; close puts it back.
    instrumentToRestore = context->getInstrument();
    PianoPlayer* player = context->sharePianoPlayer();
    // A node has one parent at a time, so the shared player leaves its present one before it joins
    // the panel.
    player->removeFromParent();
    addChild(player);
    setKeypadEnabled(true);
    setTouchEnabled(true);
    metrics = context->sharedAppUIDef();
    songs = SongList::create();
    // Balanced by the release in the destructor.
    songs->retain();
    // The song list must exist and be filled before makeLayout, since the table asks this panel
    // for its rows.
    prepareSongs();
    makeLayout();
    return true;
}

int RecommendSongLayer::instrumentFor(const SongItem* song, int drawnRow) {
    AppContext* context = AppContext::sharedContext();
    // Where instruments can't be chosen, the drawn one is ignored.
    if (!context->instrumentChoice) return AppContext::getDefaultInstrument();
    int instrument = AppContext::getInstrumentByIndex(drawnRow);
    if (instrument == 128 && (song->melodyCode == 99 || song->melodyCode == 10099)) instrument = 0;
    if (instrument == 108) instrument = 0;
    // The replacements run in order, and the last test sees their result: a drawn 136 becomes 131,
    // and then stays 131 if the song's blowStyle is 1 or becomes 0 if it is not.
    if (instrument == 136) instrument = 131;
    if (instrument == 138) instrument = 134;
    if (instrument >= 130 && song->blowStyle != 1) instrument = 0;
    return instrument;
}

void RecommendSongLayer::prepareSongs() {
    // Emptied first, so an early return below leaves fewer songs or none. Row numbers from before
    // no longer fit, which is why kNext resets selectedRow.
    songs->removeAllSongs();
    // Kept until the function ends, because the album list obtained from it is used throughout the
    // loop.
    stage::RefPtr<SongListManager> pages(SongListManager::create());
    pages->setListStyle(kAlbumListStyle);
    SongList* albums = pages->getSongListByPageIndex(0, true);
    if (!albums) return;
    // The entries are counted right after this call, so the list has to be filled when it returns.
    albums->downloadSongList(true, false);
    // The draws are independent and nothing filters repeats, so the same song can appear twice.
    for (int k = 0; k < kDraws; ++k) {
        int n = static_cast<int>(albums->songs.count());
        if (n < 1) return;
        // After the first draw the first album only comes up when it is the only one.
        long index = k == 0 ? lrand48() % n : (n == 1 ? lrand48() : lrand48() % (n - 1)) + 1;
        // With 5 albums a later draw gives 1 to 4. With a single album the value above is at least
        // 1, so it is out of range and becomes 0 here.
        if (index < 0 || index >= n) index = 0;
        SongItem* album = albums->songs.at(static_cast<size_t>(index));
        // A missing album ends the whole drawing, not just this pass; the songs found so far stay.
        if (!album) return;
        // This list is let go at the end of each pass, so from addSongItem on the drawn song
        // depends on songs to keep it.
        stage::RefPtr<SongList> albumSongs(SongList::create());
        // For an album, localPath names its list of songs; for a song, tableCellTouched loads it
        // as the music itself.
        albumSongs->setHttpUrl(album->localPath, false);
        albumSongs->downloadSongList(true, false);
        int count = static_cast<int>(albumSongs->songs.count());
        if (count < 1) return;
        SongItem* song = albumSongs->songs.at(static_cast<size_t>(randomBelow(count)));
        if (!song) song = albumSongs->songs.at(0);
        // Stored in the item, so the row's icon, the demo and the game use the same instrument.
        song->instrument = instrumentFor(song, randomBelow(AppContext::getInstrumentCount()));
        songs->addSongItem(song, -1);
    }
}

void RecommendSongLayer::makeLayout() {
    stage::Size window = stage::Director::shared()->getWinSize();
    float s = metrics->uiScale;
    float w = window.width;
    float h = window.height;
    float cx = static_cast<float>(static_cast<int>(w / 2));
    float cy = static_cast<float>(static_cast<int>(h / 2));
    float ph = static_cast<float>(static_cast<int>(h * 0.85));
    // Sized by the height, but never wider than the window allows (a tall window is narrow).
    int widest = static_cast<int>(0.95 * w);
    // A 1000 x 600 window gives ph 510 and a width of 586, under the limit of 950. A 500 x 1000
    // window gives ph 850, and the wanted 977 is capped at 475.
    float pw = static_cast<float>(std::min(static_cast<int>(ph * 1.15), widest));
    float g = static_cast<float>(static_cast<int>(static_cast<float>(static_cast<int>(30 * s)) * 0.9f));
    // Added before the table and buttons, so that they are drawn over it. Without the picture the
    // panel just has no backdrop.
    if (MySpriteEx* box = MySpriteEx::create("box_512x512.png")) {
        box->setSize(static_cast<int>(pw), static_cast<int>(ph));
        box->setOpacity(kBackdropOpacity);
        box->setPosition(cx, cy);
        addChild(box);
    }
    // The table has the same upper limit as the backdrop, so it also fits a narrow window.
    int tw = std::min(static_cast<int>(h * 1.05), widest);
    float th = static_cast<float>(static_cast<int>(h * 0.7));
    table = MyTableView::create(this, stage::Size(static_cast<float>(tw), th));
    table->setDelegate(this);
    table->setVerticalFillOrder(stage::TableViewFillOrder::TopDown);
    // Slightly below the middle, which leaves more room above for the title. For h 1000, th is 700
    // and y is 500 - 350 - 17.5 = 132.5, cut to 132.
    table->setPosition(static_cast<float>(static_cast<int>(w / 2 - static_cast<float>(tw) / 2)),
                       static_cast<float>(static_cast<int>(h / 2 - th / 2 - (th / 2) * 0.05f)));
    addChild(table);
    float ty = cy + ph / 2 - g * 1.5f;
    // The title is built as a button too; its command -1 has no case in playCommand, so a tap on
    // it does nothing.
    addButton(AppContext::LOCALIZE_STRING("recommend song", "Recommend Songs for You"),
              static_cast<float>(static_cast<int>(g * 1.3f)), true, {cx, ty}, -1);
    // In a capped backdrop "Next..." keeps its whole button inside it.
    float nextX = cx + pw / 2 - ph * 0.12f;
    // Holds just when the window's width capped pw, since otherwise pw equals this very
    // expression. The 185 * 1.1 below is the button width from addButton; change them together.
    if (pw < static_cast<float>(static_cast<int>(ph * 1.15)))
        nextX = cx + pw / 2 - static_cast<float>(static_cast<int>(185 * 1.1 * s)) / 2;
    nextButton =
        addButton(AppContext::LOCALIZE_STRING("Next", "Next..."),
                  static_cast<float>(static_cast<int>(g * 0.7f)), false, {nextX, ty - g * 0.7f}, kNext);
    float by = cy - ph / 2 + g * 1.3f;
    // "More..." closes the panel and returns to whatever lies behind it.
    moreButton =
        addButton(AppContext::LOCALIZE_STRING("More", "More..."), g, true, {cx - pw / 4, by}, kClose);
    playButton = addButton(AppContext::LOCALIZE_STRING("Play", "Play"), g, true, {cx + pw / 4, by}, kPlay);
}

MyButton* RecommendSongLayer::addButton(const char* text, float fontSize, bool underline,
                                        const stage::Vec2& at, int command) {
    float s = metrics->uiScale;
    MyButton* button = MyButton::create();
    button->useTrueType = true;
    stage::Rect rect(0, 0, static_cast<float>(static_cast<int>(185 * 1.1 * s)),
                     static_cast<float>(static_cast<int>(42 * s)));
    button->setButton(text, static_cast<int>(fontSize), rect, nullptr, nullptr, kYellow, underline, false);
    button->command = command;
    // The panel is the target itself, so these commands skip the shared command target.
    button->setTarget(this);
    button->setPosition(at);
    addChild(button);
    return button;
}

// --- rows ----------------------------------------------------------------------------------------

stage::Size RecommendSongLayer::cellSizeForTable(stage::TableView* view) {
    return stage::Size(view->getViewSize().width, 80 * metrics->uiScale);
}

unsigned RecommendSongLayer::numberOfCellsInTableView(stage::TableView*) {
    // Can be less than kDraws when prepareSongs stopped early.
    return static_cast<unsigned>(songs->songs.count());
}

stage::TableViewCell* RecommendSongLayer::tableCellAtIndex(stage::TableView* view, unsigned index) {
    stage::TableViewCell* cell = static_cast<MyTableView*>(view)->freshCell();  // the view is ours
    fillCell(cell, index, cellSizeForTable(view));
    return cell;
}

void RecommendSongLayer::fillCell(stage::TableViewCell* cell, unsigned row, const stage::Size& size) {
    SongItem* song = songs->songs.at(row);
    // The cell then stays blank; tableCellAtIndex returns it all the same.
    if (!song) return;
    float w = size.width;
    float h = size.height;
    // The highlight is part of the cell's content, so a new selectedRow shows up after a reload.
    // It is added first to lie under the texts.
    if (static_cast<int>(row) == selectedRow) {
        if (MySpriteEx* shadow = MySpriteEx::create("selected_shadow.png")) {
            shadow->setSize(static_cast<int>(w), static_cast<int>(h));
            shadow->setPosition(w / 2, h / 2);
            cell->addChild(shadow);
        }
    }
    MyTableView::addSeparator(cell, w);
    float base = static_cast<float>(static_cast<int>(25 * metrics->uiScale));
    char title[512];
    // Rows count from 0 but are shown from 1; a title too long for the buffer is cut.
    std::snprintf(title, sizeof title, "%u. %s", row + 1, song->title.c_str());
    float x = static_cast<float>(static_cast<int>(w * 0.1f));
    addLabel(cell, title, base * 0.75f, kCyan, {x, static_cast<float>(static_cast<int>(h / 2))});
    addLabel(cell, song->artist, base * 0.5f, kWhite, {x, static_cast<float>(static_cast<int>(h * 0.1875f))});
    const char* icon = AppContext::getInstrumentIcon(song->instrument);
    // An instrument without an icon borrows that of instrument 0.
    if (!icon) icon = AppContext::getInstrumentIcon(0);
    if (MySpriteEx* picture = MySpriteEx::create(icon)) {
        picture->setSize(static_cast<int>(h), static_cast<int>(h));
        // The picture is as wide as the row is high and centred one row height left of 95% of the
        // width, so its right edge stays half a row height inside that mark.
        picture->setPosition(static_cast<float>(static_cast<int>(w * 0.95f)) - h, h / 2);
        cell->addChild(picture);
    }
}

// --- taps, commands and keys -------------------------------------------------------------------

void RecommendSongLayer::tableCellTouched(stage::TableView*, stage::TableViewCell* cell) {
    int row = static_cast<int>(cell->getIdx());
    // A second tap on the selected row is ignored, so it doesn't restart the demo.
    if (row == selectedRow) return;
    SongItem* song = songs->songs.at(static_cast<size_t>(row));
    if (!song) return;
    selectedRow = row;
    AppContext* context = AppContext::sharedContext();
    PianoPlayer* player = context->sharePianoPlayer();
    player->delegate = this;
    // The instrument is set before adjustBaseNoteByInstrument, which works from it, and both come
    // before the music is loaded and started.
    context->setInstrument(song->instrument);
    player->adjustBaseNoteByInstrument();
    player->setAutoPlay(kDemonstration);
    player->loadMusic(song->localPath.c_str(), false, 0, song->melodyCode, false);
    player->startPlay(false);
    player->skipPrelude(false);
    // Rebuilds the rows so that the highlight moves to the tapped one.
    table->reloadData();
}

void RecommendSongLayer::playSong() {
    // selectedRow is negative while nothing is chosen, so it is tested before the cast to an
    // unsigned index.
    SongItem* song = selectedRow < 0 ? nullptr : songs->songs.at(static_cast<size_t>(selectedRow));
    if (!song) {
        MyMessageBox* box = MyMessageBox::create(1, false);
        box->setButton(0, AppContext::LOCALIZE_STRING("OK", "OK"), kNotice);
        box->setMessage(AppContext::LOCALIZE_STRING("selected_song", "Please select a song"));
        // The "OK" button and the time-out send the same command to this panel, and playCommand
        // has no case for it.
        box->setAutoTimeOut(kMessageTimeOut, kNotice);
        box->receiver = this;
        box->show(this, false);
        return;
    }
    AppContext* context = AppContext::sharedContext();
    // The song's instrument stays set for the game; the saved one comes back through close alone.
    context->setInstrument(song->instrument);
    context->sharePianoPlayer()->adjustBaseNoteByInstrument();
    context->playSong(song);
}

void RecommendSongLayer::close() {
    AppContext* context = AppContext::sharedContext();
    PianoPlayer* player = context->sharePianoPlayer();
    // Restored before the base note is adjusted, so that the adjustment fits the old instrument
    // again.
    context->setInstrument(instrumentToRestore);
    player->adjustBaseNoteByInstrument();
    player->pausePlay();
    // From here on the player no longer reports to a panel that is about to go.
    if (player->delegate == this) player->delegate = nullptr;
    // The parent may drop the last reference while this call still runs.
    retain();
    // Read before the removal, which cuts the link to the parent.
    stage::Node* parent = getParent();
    // The shared player must not go down with the panel, so it moves up to the parent, unless it
    // has already been taken elsewhere.
    if (player->getParent() == this) {
        player->removeFromParent();
        if (parent) parent->addChild(player);
    }
    removeFromParent();
    // This may destroy the panel, so no member may be used after it.
    release();
}

void RecommendSongLayer::playCommand(int command, int) {
    switch (command) {
        case kPlay:
            playSong();
            break;
        case kClose:
            close();
            break;
        case kNext:
            // The steps belong together: a selectedRow kept from before would highlight an
            // unrelated new song and make a tap on it be ignored, and the demo still playing
            // belongs to a song that has left the list. The reload comes last, when list and
            // selection agree.
            prepareSongs();
            selectedRow = -1;
            AppContext::sharedContext()->sharePianoPlayer()->pausePlay();
            table->reloadData();
            break;
        default:
            break;
    }
}

void RecommendSongLayer::keyBackClicked() {
    // The back key takes the same way out as "More...", so the instrument and player are restored
    // here too.
    playCommand(kClose, 0);
}

void RecommendSongLayer::registerWithTouchDispatcher() {
    stage::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

bool RecommendSongLayer::onTouchBegan(stage::Touch*) {
    // Claims each touch offered to the panel, wherever it falls.
    return true;
}
