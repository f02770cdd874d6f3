// One list pane of the song browser: the albums, or the entries of one album or special entry, in
// a table whose cells show titles, progress and locks; a tap opens, downloads or chooses an entry.
#include "SongListViewEx2.h"

#include <algorithm>
#include <cstdio>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "LoadingSprite.h"
#include "MyButton.h"
#include "MyMessageBox.h"
#include "MySpriteEx.h"
#include "MyTableView.h"
#include "SongItem.h"
#include "SongList.h"
#include "SongListCenter.h"
#include "SongListManager.h"
#include "SongListViewDelegate.h"
#include "stage/LabelTTF.h"
#include "stage/TableViewCell.h"

namespace {

// Shows a list model in a scrolling table and turns taps into downloads or reports to the
// delegate. create runs init, which builds the model, starts its loading and makes the table
// without waiting for an answer. The model and the entry last tapped both report to
// songEventNotify, which makes the table anew once a list has loaded. A tap runs through
// selectSongItem and openSong to songReady, while album entries leave through playCommand instead.
// The tapped entry is held in pendingItem, and a new tap has no effect while that entry's request
// still runs.
constexpr int kMoreAction = 1;
constexpr int kHeaderAction = 2;
constexpr int kStoredListAction = 3;
constexpr int kAlbumListStyle = 10;
constexpr int kSharedMidiStyle = 7;
constexpr int kAlbumStyle = 11;
constexpr int kOnlineAlbumNumber = 5;
constexpr int kCloseBox = 37;
constexpr int kBoxTimeOut = 3500;  // ms
constexpr int kCellZ = 3;
constexpr int kShadowOpacity = 128;
const char* const kSharedMidiId = "user_shared_midi";
const char* const kUserMidiId = "user_midi.pls";
const stage::Color3B kWhite{255, 255, 255};
const stage::Color3B kCyan{0, 255, 255};
const stage::Color3B kYellow{255, 255, 0};
const stage::Color3B kGrey{200, 200, 200};
const stage::Color3B kGreen{0, 255, 0};

// A header or "More..." row.
bool isSpecialRow(const SongItem* entry) {
    return entry->action == kMoreAction || entry->action == kHeaderAction;
}

// A special entry of source 0 heading a stored list of the player's own.
SongItem* midiSourceEntry(const char* title, const char* id, const char* key, const char* description) {
    SongItem* entry = SongItem::create();
    entry->title = AppContext::LOCALIZE_STRING(title, title);
    entry->setSongId(id);
    entry->artist = AppContext::LOCALIZE_STRING(key, description);
    entry->source = kSourceSpecial;
    // With this action albumSongList reads the list from its local path instead of downloading it.
    entry->action = kStoredListAction;
    entry->melodyCode = 0;
    entry->status = 0;
    entry->instrument = 0;
    return entry;
}

}  // namespace

SongListViewEx2* SongListViewEx2::create(SongItem* parent, int width, int height) {
    // setUp takes a pane that is already constructed, so a derived class can pass its own object
    // and init will reach its overrides.
    return setUp(new SongListViewEx2(), parent, width, height);
}

SongListViewEx2* SongListViewEx2::setUp(SongListViewEx2* pane, SongItem* parent, int width, int height) {
    pane->parentItem = parent;
    // Retained before init, because initData reads the parent and the destructor releases it on
    // the failure path too.
    if (parent) parent->retain();
    pane->paneSize = stage::Size(static_cast<float>(width), static_cast<float>(height));
    // init can fail only before initData has run, so the delete then has no model or pending entry
    // to let go, just the parent.
    if (!pane->init()) {
        delete pane;
        return nullptr;
    }
    pane->autorelease();
    return pane;
}

bool SongListViewEx2::isAlbumEntry(const SongItem* entry) {
    return entry->source == kSourceSpecial || entry->source == kSourceOnlineAlbum;
}

stage::LabelTTF* SongListViewEx2::addLabel(stage::Node* cell, const std::string& text, float size,
                                           const stage::Color3B& colour, const stage::Vec2& at,
                                           const stage::Vec2& anchor) {
    stage::LabelTTF* label = stage::LabelTTF::create(text, AppContext::sharedContext()->fontName, size);
    label->setAnchorPoint(anchor);
    label->setColor(colour);
    label->setPosition(at);
    cell->addChild(label, kCellZ);
    return label;
}

MySpriteEx* SongListViewEx2::addPicture(stage::Node* cell, const char* file, int side, const stage::Vec2& at,
                                        int z) {
    MySpriteEx* picture = MySpriteEx::create(file);
    // Null means the picture could not be made; a caller that goes on to change the picture must
    // test for it, as addTitle does.
    if (!picture) return nullptr;
    picture->setSize(side, side);
    picture->setPosition(at);
    cell->addChild(picture, z);
    return picture;
}

SongListViewEx2::~SongListViewEx2() {
    if (pendingItem) {
        // The entry may outlive the pane, since others can hold it as well. Its delegate has to go
        // first, or a late event would call a deleted pane.
        pendingItem->clearOnlineSongDelegate(this);
        pendingItem->release();
    }
    if (listCenter) {
        listCenter->clearOnlineSongDelegate(this);
        listCenter->release();
    }
    if (parentItem) parentItem->release();
}

bool SongListViewEx2::init() {
    if (!Layer::init()) return false;
    // metrics and paneSize must be set before initData, which builds the table, and the table's
    // callbacks read both.
    metrics = AppContext::sharedContext()->sharedAppUIDef();
    // Integer division drops the last two digits: a counter of 1234 gives stage 12. addTitle
    // compares this with an album's stageIndex. It is read once, so a pane that stays open keeps
    // the stage it started with.
    currentStage = AppContext::sharedContext()->getCurrentLevel() / 100;
    setContentSize(paneSize);
    initData();
    return true;
}

// --- list model ----------------------------------------------------------------------

void SongListViewEx2::initData() {
    // makeRootCenter is virtual and runs only for a pane without a parent; a pane with one gets an
    // empty model that parentList fills.
    listCenter = parentItem ? SongListCenter::create(false) : makeRootCenter();
    listCenter->retain();
    listCenter->setOnlineSongDelegate(this);
    if (parentItem) listCenter->addSongList(parentList());
    // The table is made at once from whatever the model holds; kSongListLoaded makes it again when
    // the download answers.
    buildSongListView();
}

SongList* SongListViewEx2::firstPage(int style) {
    SongListManager* pages = SongListManager::create();
    pages->setListStyle(style);
    // Not cached: a list that holds the manager of its later pages must not be held by it.
    SongList* list = pages->getSongListByPageIndex(0, false);
    list->setListUrlManager(pages);
    return list;
}

SongListCenter* SongListViewEx2::makeRootCenter() {
    SongListCenter* center = SongListCenter::create(false);
    SongList* albums = firstPage(kAlbumListStyle);
    center->addSongList(albums);
    albums->downloadSongList(true, false);
    return center;
}

SongList* SongListViewEx2::parentList() {
    // Tested before the source, because an entry with this id and source kSourceSpecial would
    // otherwise be opened as an album.
    if (parentItem->getSongId() == kSharedMidiId) {
        SongList* list = firstPage(kSharedMidiStyle);
        list->setHeaderItem(AppContext::LOCALIZE_STRING("Shared MIDI by others", "Shared MIDI by others"),
                            kHeaderAction);
        list->setTailerItem(AppContext::LOCALIZE_STRING("More", "More..."), kMoreAction);
        list->downloadSongList(true, false);
        return list;
    }
    if (parentItem->source == kSourceSpecial) return albumSongList();
    SongList* list = SongList::create();
    list->setHttpUrl(parentItem->getHttpUrl(), false);
    list->setHeaderItem(parentItem->title.c_str(), kHeaderAction);
    // The list gets its album number and instrument before its download starts, here and in
    // albumSongList.
    markAlbumList(list);
    list->downloadSongList(true, false);
    return list;
}

void SongListViewEx2::markAlbumList(SongList* list) {
    // An online album gets one fixed number and leaves the list's default instrument alone; only
    // special entries pass on their own stageIndex and instrument.
    if (parentItem->source != kSourceSpecial) {
        list->albumNumber = kOnlineAlbumNumber;
        return;
    }
    list->albumNumber = parentItem->stageIndex;
    list->defaultInstrument = parentItem->instrument;
}

SongList* SongListViewEx2::albumSongList() {
    SongList* list = firstPage(kAlbumStyle);
    const std::string& path = parentItem->getLocalPath();
    list->setHttpUrl(path, false);
    list->setHeaderItem(parentItem->title.c_str(), kHeaderAction);
    markAlbumList(list);
    // Entries without the stored-list action are fetched; the rest of the method handles lists
    // kept on the device.
    if (parentItem->action != kStoredListAction) {
        list->downloadSongList(true, false);
        return list;
    }
    // An empty path names the downloaded songs: the special entries without a list show their header only.
    if (!path.empty()) list->loadPlayList(path, "");
    if (parentItem->getSongId() == kUserMidiId) addMidiSourceEntries(list);
    return list;
}

void SongListViewEx2::addMidiSourceEntries(SongList* list) {
    // Both entries go in at index 0, so the one inserted second ends up first: the import row,
    // then the internet row, then the stored songs.
    list->songs.insert(
        0, midiSourceEntry("Free internet MIDI songs", "midiwebbrowser.pls", "Search internet for midi",
                           "Search internet and download free midi songs"));
    list->songs.insert(
        0, midiSourceEntry("Import my MIDI songs", "midifilebrowser.pls",
                           "Import midi file from file browser", "Import midi file from file browser"));
}

// --- table ---------------------------------------------------------------------------

void SongListViewEx2::buildSongListView() {
    stage::Vec2 oldOffset;
    float oldHeight = 0;
    // Offset and height must be read before the old table is removed, since the new one needs them
    // to keep its place.
    if (table) {
        oldOffset = table->getContentOffset();
        oldHeight = table->getContainer()->getContentSize().height;
        table->removeFromParent();
    }
    reloadPending = true;
    // Row numbers may mean other entries after a rebuild, so the last tapped row is forgotten.
    // pendingItem stays, because it points to the entry itself.
    selectedRow = -1;
    table = MyTableView::create(this, stage::Size(static_cast<float>(static_cast<int>(paneSize.width)),
                                                  static_cast<float>(static_cast<int>(paneSize.height))));
    table->setDelegate(this);
    table->setPosition(0, 0);
    // The offset is counted from the bottom, so rows added below must push it down by the growth
    // in height. With an old offset of -200 and heights of 1000 and then 1500, the new offset is
    // -700; the top edge, offset plus height, stays at 800.
    if (keepScroll) {
        float newHeight = table->getContainer()->getContentSize().height;
        table->setContentOffset(
            stage::Vec2(table->getContentOffset().x, oldOffset.y + oldHeight - newHeight));
    }
    addChild(table);
}

void SongListViewEx2::visit(stage::Renderer& renderer, const stage::AffineTransform& parentTransform) {
    Layer::visit(renderer, parentTransform);
    // Reloading after the draw keeps the cells from being replaced while they are being drawn; the
    // new ones appear with the next frame.
    if (reloadPending) refreshUI();
}

void SongListViewEx2::refreshUI() {
    // Cleared before the reload, so that a request raised while reloadData runs is kept for the
    // next visit.
    reloadPending = false;
    if (table) table->reloadData();
}

unsigned SongListViewEx2::numberOfCellsInTableView(stage::TableView*) {
    // A negative count would turn into a huge unsigned number, so it is raised to zero. listCenter
    // must already exist, which initData ensures by building the model before the table.
    return static_cast<unsigned>(std::max(0, listCenter->getTotalCount()));
}

stage::Size SongListViewEx2::cellSizeForTable(stage::TableView* view) {
    return stage::Size(view->getViewSize().width, static_cast<float>(metrics->largeCellHeight) * 1.5f);
}

stage::Size SongListViewEx2::cellSizeForIndex(stage::TableView* view, unsigned row) {
    SongItem* entry = getSongItemByIndex(static_cast<int>(row), 0);
    float width = view->getViewSize().width;
    // Only the header row is lower: a cellHeight of 60 gives 60 * 1.5 * 0.6 = 54. A "More..." row
    // and a row without an entry take the full height below.
    if (entry && entry->action == kHeaderAction)
        return stage::Size(width, static_cast<float>(metrics->cellHeight) * 1.5f * 0.6f);
    return stage::Size(width, 100 * metrics->uiScale);
}

SongItem* SongListViewEx2::getSongItemByIndex(int row, int column) const {
    return listCenter ? listCenter->getItemByIndex(row, column) : nullptr;
}

stage::TableViewCell* SongListViewEx2::tableCellAtIndex(stage::TableView* view, unsigned row) {
    // A recycled cell still carries the children of the row it showed before, so they are removed
    // before it is filled again.
    stage::TableViewCell* cell = view->dequeueCell();
    if (cell)
        cell->removeAllChildren();
    else
        cell = stage::TableViewCell::create();
    fillCell(cell, row, cellSizeForIndex(view, row));
    return cell;
}

int SongListViewEx2::songNumber(unsigned row) const {
    int count = 0;
    // Walks from the first row each time, so the cost grows with the row. With an album in row 0
    // and songs in rows 1 and 2, row 2 gets number 2. Only the source decides whether an entry
    // counts; its action is not looked at.
    for (unsigned r = 0; r <= row; ++r) {
        SongItem* entry = getSongItemByIndex(static_cast<int>(r), 0);
        if (entry && !isAlbumEntry(entry)) ++count;
    }
    return count;
}

void SongListViewEx2::fillCell(stage::TableViewCell* cell, unsigned row, const stage::Size& size) {
    SongItem* entry = getSongItemByIndex(static_cast<int>(row), 0);
    // A row without an entry leaves the cell blank.
    if (!entry) return;
    float width = size.width;
    float height = size.height;
    float fontSize = static_cast<float>(metrics->cellFontSize);
    if (isSpecialRow(entry)) {
        if (MySpriteEx* shadow = MySpriteEx::create("selected_shadow.png")) {
            shadow->setSize(static_cast<int>(width * 0.8f), static_cast<int>(height - 4));
            shadow->setPosition(width / 2, height / 2);
            shadow->setOpacity(kShadowOpacity);
            // One level below kCellZ, so the label added next lies on top of the shadow.
            cell->addChild(shadow, 2);
        }
        addLabel(cell, entry->title, fontSize * 0.9f, kWhite,
                 {width / 2, static_cast<float>(static_cast<int>(height * 0.35f))}, {0.5f, 0.5f});
        return;
    }
    if (MySpriteEx* line = MySpriteEx::create("lighting_h.png")) {
        // The line is never thinner than 2: a uiScale of 0.5 still gives 2, and 1.5 gives 3.
        line->setSize(static_cast<int>(width * 0.8f), static_cast<int>(std::max(2.0f, 2 * metrics->uiScale)));
        line->setPosition(width / 2, height);
        line->setOpacity(kShadowOpacity);
        cell->addChild(line);
    }
    bool album = isAlbumEntry(entry);
    const char* icon = AppContext::getInstrumentIcon(entry->instrument);
    // An instrument without an icon falls back to the playlist picture for an album and to the
    // icon of instrument 0 for a song.
    if (!icon) icon = album ? "playlist.png" : AppContext::getInstrumentIcon(0);
    int iconSide = static_cast<int>(height * (album ? 0.5f : 0.8f));
    MyButton* iconButton = MyButton::create();
    stage::Rect iconRect(0, 0, static_cast<float>(iconSide), static_cast<float>(iconSide));
    iconButton->setButton(nullptr, 0, iconRect, icon, nullptr, metrics->buttonTextColour, false, false);
    iconButton->setPosition(static_cast<float>(static_cast<int>(width * 0.1f)), height / 2);
    cell->addChild(iconButton, kCellZ);
    // A locked entry returns before addTitle, so its title stays hidden: a locked song shows its
    // icon and a padlock, a locked album just its icon.
    if (entry->lock == kLockLocked) {
        if (!album)
            addPicture(cell, "lock_128.png", static_cast<int>(height * 0.6f),
                       {static_cast<float>(static_cast<int>(width / 2 + static_cast<float>(iconSide) / 2)),
                        height / 2},
                       kCellZ);
        return;
    }
    addTitle(cell, entry, row, size);
}

void SongListViewEx2::addTitle(stage::TableViewCell* cell, SongItem* entry, unsigned row,
                               const stage::Size& size) {
    float width = size.width;
    float height = size.height;
    float fontSize = static_cast<float>(metrics->cellFontSize);
    // Places the text just right of the icon, which is centred at a tenth of the width. In a cell
    // of 640 x 100 the icon's centre is 64 and x is 114, while a song's icon of side 80 ends at
    // 104.
    float x =
        static_cast<float>(static_cast<int>(static_cast<float>(static_cast<int>(width * 0.1f)) + height / 2));
    // Each part is cut to a whole number first: a height of 100 gives 31 + 2 * 18 = 67, well above
    // the second line at 18.
    float titleY =
        static_cast<float>(static_cast<int>(height * 0.3125f) + 2 * static_cast<int>(height * 0.1875f));
    bool album = isAlbumEntry(entry);
    std::string title = entry->title;
    if (!album) {
        char numbered[512];
        // snprintf cuts a longer title to fit the buffer and still ends it with a zero byte.
        std::snprintf(numbered, sizeof numbered, "%d. %s", songNumber(row), entry->title.c_str());
        title = numbered;
    }
    addLabel(cell, title, fontSize * 0.9f, album ? kCyan : kYellow, {x, titleY});
    if (album) {
        // In song test mode the artist line is left blank.
        bool hidden = AppContext::sharedContext()->songTestMode;
        addLabel(cell, hidden ? "" : entry->artist, fontSize * 0.58f, kGrey,
                 {x, static_cast<float>(static_cast<int>(height * 0.1875f))});
        // This padlock depends on the stage reached, not on entry->lock: with currentStage 12,
        // album 12 goes without it and album 13 gets it.
        if (entry->stageIndex <= currentStage) return;
        int side = static_cast<int>(height * 0.3f);
        if (MySpriteEx* lock = addPicture(cell, "lock_128.png", side, {width - 2.0f * side, titleY}, kCellZ))
            lock->setAnchorPoint({0.5f, 0});
        return;
    }
    // Locked entries never get here, because fillCell returns first; what is not due counts as
    // passed.
    const char* progress = entry->lock == kLockDue ? "GO!" : AppContext::LOCALIZE_STRING("PASSED", "PASSED");
    addLabel(cell, progress, fontSize * 0.58f, kGreen,
             {static_cast<float>(static_cast<int>(width - width * 0.05f)) - height, titleY});
}

// --- taps and events -------------------------------------------------------------------

void SongListViewEx2::tableCellTouched(stage::TableView*, stage::TableViewCell* cell) {
    selectedRow = static_cast<int>(cell->getIdx());
    if (selectedRow < 0) return;
    // The model deals with the tap itself when this returns true, and no entry becomes pending.
    // keepScroll is then set for good, so later rebuilds hold the rows in place.
    if (listCenter->processClickItem(selectedRow, 0)) {
        keepScroll = true;
        return;
    }
    selectSongItem(selectedRow, 0);
}

bool SongListViewEx2::releasePending() {
    if (!pendingItem) return true;
    // The pane has to go on hearing a running request, so the entry is kept and selectSongItem
    // ignores the new tap.
    if (pendingItem->isRequestRunning()) return false;
    pendingItem->clearOnlineSongDelegate(this);
    pendingItem->release();
    pendingItem = nullptr;
    return true;
}

void SongListViewEx2::selectSongItem(int row, int column) {
    if (!releasePending()) return;
    SongItem* entry = getSongItemByIndex(row, column);
    if (!entry) return;
    // Retained because a rebuilt or reloaded list may drop the entry while its download is still
    // running.
    entry->retain();
    pendingItem = entry;
    entry->setOnlineSongDelegate(this);
    if (isAlbumEntry(entry)) showLoading(false);
    // Entries of other sources go through the virtual playCommand, which sorts them again: albums
    // are reported to the delegate, songs go on to openSong.
    if (entry->source != kSourceOnline) {
        playCommand(kOpenEntry, 0);
        return;
    }
    openSong(entry);
}

void SongListViewEx2::openSong(SongItem* entry) {
    if (entry->isReady()) {
        // A song that is already there raises the same event as a finished download, so both paths
        // end in songReady.
        songEventNotify(kSongDownloaded, 0);
        return;
    }
    if (entry->downloadSong() == 0) showLoading(true);
}

void SongListViewEx2::playCommand(int command, int param) {
    if (command == kGridCell) {
        // The parameter packs row * 100 + column: 305 means row 3, column 5. Columns must
        // therefore stay below 100.
        selectSongItem(param / 100, param % 100);
        return;
    }
    // Opening needs a pending entry, so selectSongItem must have set one before this command
    // arrives.
    if (command != kOpenEntry || !pendingItem) return;
    if (!isAlbumEntry(pendingItem)) {
        openSong(pendingItem);
        return;
    }
    if (delegate) delegate->songListViewEventNotify(1, pendingItem->getLocalPath().c_str(), selectedRow);
}

void SongListViewEx2::songEventNotify(int event, int) {
    switch (event) {
        case kSongListLoaded:
            showLoading(false);
            // The new list can differ in length and row heights, so the whole table is remade
            // rather than just reloaded.
            buildSongListView();
            break;
        case kSongListFailed:
            showLoading(false);
            break;
        case kSongListRequestStarted:
            showLoading(true);
            break;
        case kSongDownloaded:
            songReady();
            break;
        case kSongDownloadFailed:
            showDownloadFailed();
            break;
        default:
            break;
    }
}

void SongListViewEx2::songReady() {
    showLoading(false);
    if (!pendingItem) return;
    SongItem* entry = pendingItem;
    // Only entries that came from the server are noted; songs from other sources skip straight to
    // the report.
    if (entry->source == kSourceOnline || entry->source == kSourceOnlineAlbum) {
        SongList* downloaded = SongList::create();
        // The stored list is read afresh, extended and written back, so additions made elsewhere
        // since the pane opened are kept.
        downloaded->loadPlayList();
        // At the limit the song is not noted but is still reported below: with maxLocalSongs 50, a
        // list of 50 stays as it is.
        if (static_cast<int>(downloaded->songs.count()) < AppContext::sharedContext()->maxLocalSongs &&
            entry->status == 10 && entry->lock == kLockOpen) {
            downloaded->addSongItem(entry, 0);
            downloaded->savePlayList();
        }
    }
    if (delegate) delegate->songListViewEventNotify(1, entry->getLocalPath().c_str(), selectedRow);
}

void SongListViewEx2::showDownloadFailed() {
    showLoading(false);
    MyMessageBox* box = MyMessageBox::create(1, false);
    box->setMessage(AppContext::LOCALIZE_STRING("Song_download_failed",
                                                "Failed to download song, please check your network"));
    box->setButton(0, AppContext::LOCALIZE_STRING("OK", "OK"), kCloseBox);
    // The time-out sends the same command as the OK button, so the box ends alike either way.
    box->setAutoTimeOut(kBoxTimeOut, kCloseBox);
    box->show(getParent() ? getParent() : this, false);
}

void SongListViewEx2::showLoading(bool show) {
    if (!show) {
        if (loading) loading->removeFromParent();
        // The pane does not own the sprite, and removal may free it, so the pointer is cleared at
        // once.
        loading = nullptr;
        return;
    }
    // Several events may ask for the indicator in a row; the one already showing is kept.
    if (loading) return;
    loading = LoadingSprite::create(stage::Vec2(paneSize.width / 2, paneSize.height / 2),
                                    static_cast<int>(100 * metrics->uiScale));
    loading->setString(AppContext::LOCALIZE_STRING("Loading...", "Loading..."));
    // The high z keeps the indicator above the table even when the table is remade and added after
    // it.
    addChild(loading, 10);
}
