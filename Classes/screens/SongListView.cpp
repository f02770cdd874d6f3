// The song table of the recordings list and the online browser: one page of a song list as rows,
// a bottom bar with the page information and the delete-mode switch, a refresh button and a
// loading indicator.
#include "SongListView.h"

#include <algorithm>
#include <cstdio>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "LabelFit.h"
#include "LoadingSprite.h"
#include "MyButton.h"
#include "MyMessageBox.h"
#include "MySpriteEx.h"
#include "MyTableView.h"
#include "SongItem.h"
#include "SongList.h"
#include "SongListViewDelegate.h"
#include "stage/LabelTTF.h"
#include "stage/TableViewCell.h"

namespace {

const stage::Color3B kCyan{0, 255, 255};
const stage::Color3B kYellow{255, 255, 128};
const stage::Color3B kWhite{255, 255, 255};
const stage::Color3B kGrey{200, 200, 200};
const stage::Color3B kLockTint{255, 128, 128};
const stage::Color3B kFavouriteBlue{200, 200, 255};
// The table and the bar buttons are added without a z value, so this keeps the loading indicator
// above them, even above a table built later.
constexpr int kLoadingZ = 10;
constexpr int kMessageTimeOut = 3500;  // ms
constexpr int kCloseBox = 37;
constexpr uint8_t kLockOpacity = 90;
constexpr uint8_t kFavouriteOpacity = 130;

// A TrueType label anchored at (anchorX, 0.5) at `at`.
stage::LabelTTF* addLabel(stage::Node* parent, const std::string& text, const std::string& font, float size,
                          const stage::Color3B& colour, const stage::Vec2& at, float anchorX) {
    // anchorX decides which way the text grows from `at`: 0 to the right, 1 to the left, 0.5 both
    // ways.
    stage::LabelTTF* label = stage::LabelTTF::create(text, font, size);
    label->setAnchorPoint({anchorX, 0.5f});
    label->setColor(colour);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

// A square picture of `side` at `at`, if the picture exists.
MySpriteEx* addSquare(stage::Node* parent, const char* file, int side, const stage::Vec2& at,
                      uint8_t opacity) {
    // A missing picture gives null and adds nothing. The row is still filled, but a caller that
    // goes on to use the picture must check for null, as the lock in fillCell does.
    MySpriteEx* picture = MySpriteEx::create(file);
    if (!picture) return nullptr;
    picture->setSize(side, side);
    picture->setPosition(at);
    picture->setOpacity(opacity);
    parent->addChild(picture);
    return picture;
}

bool isOnline(const SongItem* entry) {
    return entry->source == kSourceOnline || entry->source == kSourceOnlineAlbum;
}

// The level line of an online entry: "LV: n" for a verify status from 11 to 19, else empty.
std::string levelLine(const SongItem* entry) {
    // Status 15 gives "LV: 5". Status 10, the one songReady asks for before it stores a song,
    // gives an empty line.
    if (entry->status < 11 || entry->status > 19) return "";
    return "LV: " + std::to_string(entry->status - 10);
}

}  // namespace

SongListView* SongListView::create(int width, int height) {
    // The size is set here because init() takes none; the table, the bar and the indicator are all
    // placed from it later. The view is returned autoreleased, so the caller has to add it to a
    // parent or retain it.
    SongListView* view = new SongListView();
    view->width = static_cast<float>(width);
    view->height = static_cast<float>(height);
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool SongListView::init() {
    if (!Layer::init()) return false;
    metrics = AppContext::sharedContext()->sharedAppUIDef();
    // Truncated twice: at a UI scale of 1.25, 37.5 becomes 37, and 37 x 1.6 = 59.2 becomes 59. The
    // table's height and position both use this value, so they meet the bar without a gap.
    barHeight = static_cast<int>(static_cast<float>(static_cast<int>(30 * metrics->uiScale)) * 1.6f);
    selectedRow = -1;
    return true;
}

SongListView::~SongListView() {
    if (list) {
        // Releasing need not destroy the list if something else holds it, so it must first forget
        // this view, or a late event would reach a deleted object.
        list->clearOnlineSongDelegate(this);
        list->release();
    }
    clearSelection();
}

// Unhooks the view before releasing the entry, for the same reason as with the list. Used by the
// destructor and before each new selection; does nothing when no entry is selected.
void SongListView::clearSelection() {
    if (!selected) return;
    selected->clearOnlineSongDelegate(this);
    selected->release();
    selected = nullptr;
}

// Giving the same list again skips the release and retain but still resets the mode, rebuilds the
// table and checks the load state. Null leaves an empty table. The table is built before loading
// because an already loaded list brings no further event to build it.
void SongListView::setSongList(SongList* newList) {
    if (newList != list) {
        if (list) {
            list->clearOnlineSongDelegate(this);
            list->release();
        }
        list = newList;
        if (list) list->retain();
    }
    showRefreshButton(false);
    if (list) list->setOnlineSongDelegate(this);
    listMode = 0;
    buildSongListView();
    loadSongList();
}

void SongListView::loadSongList() {
    if (!list) return;
    // A list left in state 3 by a failed request has no page yet: the refresh asks again.
    bool loaded = list->loadState == kListFinished || (list->loadState == kListMore && list->pageParsed);
    // The rows are already there, so no request is sent and only the bar is brought up to date.
    if (loaded) {
        showPageInfo();
        return;
    }
    // A result of 0 means the request was started; the indicator then stays until songEventNotify
    // receives the loaded or failed event.
    if (list->downloadSongList(true, false) == 0) showLoadingUI(true);
}

// Replaces the table rather than reusing it, which also puts the scroll position back to the
// start. Resetting selectedRow makes getSongItemByIndex return null for every row until the next
// tap.
void SongListView::buildSongListView() {
    if (table) table->removeFromParent();
    reloadPending = true;
    selectedRow = -1;
    // With a height of 480 and a bar of 48, the table is 432 high and sits at y = 48, filling the
    // view exactly above the bar.
    float tableHeight = static_cast<float>(static_cast<int>(height) - barHeight);
    table = MyTableView::create(this, stage::Size(static_cast<float>(static_cast<int>(width)), tableHeight));
    table->setDelegate(this);
    table->setVerticalFillOrder(stage::TableViewFillOrder::TopDown);
    table->setPosition(
        width / 2 - static_cast<float>(static_cast<int>(width)) / 2,
        height / 2 - static_cast<float>(static_cast<int>(height)) / 2 + static_cast<float>(barHeight));
    addChild(table);
    showPageInfo();
}

// The reload comes after the children are drawn, so the new rows appear with the following frame.
// Several rebuilds before one drawing cost a single reload.
void SongListView::visit(stage::Renderer& renderer, const stage::AffineTransform& parentTransform) {
    Layer::visit(renderer, parentTransform);
    if (reloadPending) refreshUI();
}

void SongListView::refreshUI() {
    // An immediate refresh also cancels the pending one, so the next visit does not reload again.
    reloadPending = false;
    if (table) table->reloadData();
}

void SongListView::setListMode(int mode) {
    listMode = mode;
    // The action text and the lock picture of the rows depend on listMode, so the cells have to be
    // filled again.
    refreshUI();
}

SongItem* SongListView::getSongItemByIndex(int row) const {
    // The selected row is checked as well as `row`: after a rebuild it is -1, and even a valid
    // `row` gives null. tableCellTouched therefore sets selectedRow before it calls this.
    if (!list || selectedRow < 0 || selectedRow >= static_cast<int>(list->songs.count())) return nullptr;
    if (row < 0 || row >= static_cast<int>(list->songs.count())) return nullptr;
    return list->songs.at(static_cast<size_t>(row));
}

// --- bottom bar, refresh button and indicator ------------------------------------------------

MyButton* SongListView::makeButton(const char* text, float buttonWidth, float fontSize, const stage::Vec2& at,
                                   int command) {
    MyButton* button = MyButton::create();
    button->useTrueType = true;
    stage::Rect rect(0, 0, buttonWidth, static_cast<float>(static_cast<int>(42 * metrics->uiScale)));
    button->setButton(text, static_cast<int>(fontSize), rect, nullptr, nullptr, kYellow, true, false);
    button->command = command;
    button->setPosition(at);
    addChild(button);
    return button;
}

void SongListView::showPageInfo() {
    float s = metrics->uiScale;
    // The page controls and the delete-mode switch share the middle of the bar, so allowing delete
    // mode hides the page controls.
    bool shown = list && !deleteAllowed && !list->isLocal && list->getTotalPage() > 1;
    float y = static_cast<float>(barHeight) / 2;
    // The label stands for all three items: they are made together the first time they are needed,
    // and afterwards only shown or hidden.
    if (shown && !pageLabel) {
        float font =
            static_cast<float>(static_cast<int>(static_cast<float>(static_cast<int>(30 * s)) * 0.6f));
        pageLabel =
            addLabel(this, "", AppContext::sharedContext()->fontName, font, kWhite, {width / 2, y}, 0.5f);
        float buttonFont = static_cast<float>(static_cast<int>(static_cast<int>(30 * s) * 0.8f)) * 0.9f;
        // At a UI scale of 1 the button is 100 wide. In a view 320 wide the offset is min(150, 160
        // - 50) = 110, which centres the buttons at 50 and 270, flush with the edges; in a view
        // 480 wide the full 150 applies.
        float buttonWidth = static_cast<float>(static_cast<int>(100 * s));
        float middle = static_cast<float>(static_cast<int>(width / 2));
        // A narrow view (the browser's beside its toolbar in portrait) keeps both buttons inside.
        float offset =
            std::min(static_cast<float>(static_cast<int>(100 * s)) * 1.5f, middle - buttonWidth / 2);
        prevButton = makeButton(AppContext::LOCALIZE_STRING("< Pre", "< Prev"), buttonWidth, buttonFont,
                                {middle - offset, y}, kPrevPage);
        nextButton = makeButton(AppContext::LOCALIZE_STRING("Next >", "Next >"), buttonWidth, buttonFont,
                                {middle + offset, y}, kNextPage);
    }
    // Nothing was ever made, so there is nothing to hide.
    if (!pageLabel) return;
    for (stage::Node* item : {static_cast<stage::Node*>(pageLabel), static_cast<stage::Node*>(prevButton),
                              static_cast<stage::Node*>(nextButton)})
        item->setVisible(shown);
    if (!shown) return;
    int pages = list->getTotalPage();
    char text[128];
    // pageIndex counts from 0, so the first of three pages reads 1/3. A translated format must
    // take two ints in this order.
    std::snprintf(text, sizeof text, AppContext::LOCALIZE_FORMAT("Page/Total:", "Page/Total: %d/%d"),
                  list->pageIndex + (pages > 0 ? 1 : 0), pages);
    pageLabel->setString(text);
}

void SongListView::showDeleteModeButton() {
    if (!deleteModeButton) {
        float s = metrics->uiScale;
        float font = static_cast<float>(static_cast<int>(static_cast<int>(30 * s) * 0.8f)) * 0.9f;
        deleteModeButton =
            makeButton("", static_cast<float>(static_cast<int>(150 * s) * 2), font,
                       {static_cast<float>(static_cast<int>(width / 2)), static_cast<float>(barHeight) / 2},
                       kDeleteMode);
        // The switch is the one button whose command is handled here; playCommand ignores the page
        // and refresh commands.
        deleteModeButton->setTarget(this);
    }
    bool deleting = listMode == 1;
    // The text and the command name what the next tap will do, not the current mode: in list mode
    // 1 the switch offers to cancel and sends kNormalMode.
    deleteModeButton->setText(deleting ? AppContext::LOCALIZE_STRING("Cancel", "[Cancel]")
                                       : AppContext::LOCALIZE_STRING("Delete Mode", "[Delete Mode]"));
    deleteModeButton->command = deleting ? kNormalMode : kDeleteMode;
}

// The switch is made only when delete mode is allowed. showPageInfo reads deleteAllowed, so it has
// to run after the flag is set.
void SongListView::enableDeleteMode(bool allow) {
    deleteAllowed = allow;
    if (allow) showDeleteModeButton();
    if (deleteModeButton) deleteModeButton->setVisible(allow);
    showPageInfo();
}

void SongListView::showRefreshButton(bool show) {
    if (show && !refreshButton) {
        float s = metrics->uiScale;
        refreshButton = makeButton(
            AppContext::LOCALIZE_STRING("Refresh", "Refresh"), static_cast<float>(static_cast<int>(150 * s)),
            static_cast<float>(static_cast<int>(30 * s)) * 0.9f, {width / 2, height / 2}, kRefresh);
    }
    // Hiding a button that was never made does nothing, so callers can pass false at any time.
    if (refreshButton) refreshButton->setVisible(show);
}

void SongListView::showLoadingUI(bool show) {
    if (!show) {
        // The view holds no reference of its own to the indicator, so the pointer is cleared as
        // soon as the sprite is removed. A second call to show keeps the one already running.
        if (loading) loading->removeFromParent();
        loading = nullptr;
        return;
    }
    if (loading) return;
    loading =
        LoadingSprite::create(stage::Vec2(width / 2, height / 2), static_cast<int>(100 * metrics->uiScale));
    loading->setString(AppContext::LOCALIZE_STRING("Loading...", "Loading..."));
    addChild(loading, kLoadingZ);
}

// --- rows --------------------------------------------------------------------------------------

stage::Size SongListView::cellSizeForTable(stage::TableView* view) {
    // Album rows are taller because they carry the artist on a line below the title. At a UI scale
    // of 1 the heights are 150 and 90.
    int base = list && list->isAlbumList ? 100 : 60;
    return stage::Size(
        view->getViewSize().width,
        static_cast<float>(static_cast<int>(static_cast<float>(base) * metrics->uiScale)) * 1.5f);
}

unsigned SongListView::numberOfCellsInTableView(stage::TableView*) {
    return list ? static_cast<unsigned>(list->songs.count()) : 0;
}

stage::TableViewCell* SongListView::tableCellAtIndex(stage::TableView* view, unsigned index) {
    stage::TableViewCell* cell = static_cast<MyTableView*>(view)->freshCell();  // the view is ours
    fillCell(cell, index, cellSizeForTable(view));
    return cell;
}

void SongListView::fillCell(stage::TableViewCell* cell, unsigned row, const stage::Size& size) {
    float w = size.width;
    float h = size.height;
    // Height of the row's lower line: 16 in a row 90 high, under a title at 45. In an album row
    // 150 high it is 28, with the title at int(46.875 + 56) = 102.
    float d = static_cast<float>(static_cast<int>(h * 0.1875f));
    float right = static_cast<float>(static_cast<int>(w * 0.95f));
    MyTableView::addSeparator(cell, w);
    // A row beyond the end of the list keeps just its separator instead of reading past the
    // entries.
    if (!list || row >= list->songs.count()) return;
    SongItem* entry = list->songs.at(row);
    AppContext* context = AppContext::sharedContext();
    const std::string& font = context->fontName;
    float base = static_cast<float>(static_cast<int>(25 * metrics->uiScale));
    float x = static_cast<float>(static_cast<int>(w * 0.1f));
    // An album row ends here: it has no number, action, favourites or level.
    if (list->isAlbumList) {
        addLabel(cell, entry->title, font, base * 0.9f, kCyan,
                 {x, static_cast<float>(static_cast<int>(h * 0.3125f + 2 * d))}, 0);
        addLabel(cell, context->songTestMode ? "" : entry->artist, font, base * 0.58f, kGrey, {x, d}, 0);
        return;
    }
    // Numbers run on across pages: row 4 of page index 2 with 20 entries a page is 4 + 40 + 1 =
    // 45. The buffer cuts the text after 511 bytes.
    char title[512];
    std::snprintf(title, sizeof title, "%d. %s", static_cast<int>(row) + list->pageIndex * list->pageSize + 1,
                  entry->title.c_str());
    addLabel(cell, title, font, base * 0.9f, kCyan, {x, static_cast<float>(static_cast<int>(h * 0.5f))}, 0);
    stage::LabelTTF* actionLabel = nullptr;
    // Demo songs cannot be deleted: the lock replaces the action label, and tableCellTouched sends
    // no delete event for them.
    if (listMode == 1 && entry->source == kSourceDemo) {
        if (MySpriteEx* lock =
                addSquare(cell, "lock.png", static_cast<int>(h * 0.5f), {right - h, d}, kLockOpacity))
            lock->setColor(kLockTint);
    } else {
        // The English text is both the localisation key and the fallback, so changing it here also
        // changes which translation is found.
        const char* action = entry->source == kSourceDemo     ? "Demo >>"
                             : entry->source == kSourceStored ? "Replay >>"
                                                              : "Play >>";
        if (listMode == 1) action = "Delete >>";
        actionLabel = addLabel(cell, AppContext::LOCALIZE_STRING(action, action), font, base * 0.5f,
                               listMode == 1 ? kWhite : kYellow, {right, d}, 1);
    }
    if (entry->extraValue > 0) {
        // With a base of 25 the picture is int(17.4) = 17 wide, and the count starts 11.9 right of
        // the row's centre, just past the picture's edge at 8.5.
        int side = static_cast<int>(base * 0.58f * 1.2f);
        addSquare(cell, "favorite.png", side, {w / 2, d}, kFavouriteOpacity);
        addLabel(cell, std::to_string(entry->extraValue), "greenm03.ttf", base * 0.58f * 0.8f, kFavouriteBlue,
                 {w / 2 + static_cast<float>(side) * 0.7f, d}, 0);
    }
    if (!isOnline(entry)) return;
    stage::LabelTTF* level = addLabel(cell, levelLine(entry), font, base * 0.58f, kGrey,
                                      {static_cast<float>(static_cast<int>(w * 0.65f)), d}, 0);
    // In a narrow table the level line would run into the action label: it then ends just before it.
    if (!level || !actionLabel) return;
    // The gap kept before the action label is 0.3 of the base size, 7.5 at a UI scale of 1.
    LabelFit::fitInto(level, x, LabelFit::drawnSpan(*actionLabel).left - base * 0.3f);
}

// --- taps, commands and events ---------------------------------------------------------------

void SongListView::tableCellTouched(stage::TableView*, stage::TableViewCell* cell) {
    selectedRow = static_cast<int>(cell->getIdx());
    if (selectedRow < 0) return;
    // While the selected entry has a request running, a tap must not replace it: clearSelection
    // would detach the view from the entry, and the result would no longer arrive here.
    if (selected && selected->isRequestRunning()) return;
    clearSelection();
    SongItem* entry = getSongItemByIndex(selectedRow);
    if (!entry) return;
    selected = entry;
    // Held separately from the list, so the entry outlives a change of list while its file is
    // being fetched.
    selected->retain();
    selected->setOnlineSongDelegate(this);
    // In delete mode nothing is removed here: the delegate gets event 2 with the file's path and
    // has to do the deleting.
    if (listMode == 1) {
        if (entry->source != kSourceDemo && delegate)
            delegate->songListViewEventNotify(2, entry->localPath.c_str(), 0);
        return;
    }
    playCommand(kFetchSong, 0);
}

void SongListView::playCommand(int command, int) {
    switch (command) {
        case kDeleteMode:
        case kNormalMode:
            // The mode is set first because both the switch and the refilled rows read it.
            listMode = command == kDeleteMode ? 1 : 0;
            showDeleteModeButton();
            refreshUI();
            break;
        case kFetchSong:
            if (!selected) return;
            // A file that is already there takes the same way as a finished download, through
            // songEventNotify to songReady. Otherwise the indicator shows only if the download was
            // started.
            if (selected->isReady())
                songEventNotify(kSongDownloaded, 0);
            else if (selected->downloadSong() == 0)
                showLoadingUI(true);
            break;
        default:
            break;
    }
}

void SongListView::songReady() {
    showLoadingUI(false);
    if (!selected) return;
    if (isOnline(selected)) {
        SongList* downloaded = SongList::create();
        downloaded->loadPlayList();
        // With allOpen set, the limit, status and lock are not checked. Otherwise there must be
        // room, the status must be 10 and the lock open: with a limit of 50, a song is added to 49
        // entries but not to 50.
        if (downloaded->allOpen ||
            (static_cast<int>(downloaded->songs.count()) < AppContext::sharedContext()->maxLocalSongs &&
             selected->status == 10 && selected->lock == kLockOpen)) {
            // These change something only in the allOpen case, where the entry may have had
            // another lock or status; they are set before saving so that the stored entry carries
            // them.
            selected->lock = kLockOpen;
            selected->status = 10;
            downloaded->addSongItem(selected, 0);
            downloaded->savePlayList();
        }
    }
    // Sent whether or not the song was added to the stored list. The path points into the selected
    // entry, so a receiver that keeps it longer must copy it.
    if (delegate) delegate->songListViewEventNotify(1, selected->localPath.c_str(), selectedRow);
}

// Receives the events of both the list and the selected entry; the event code alone tells them
// apart.
void SongListView::songEventNotify(int event, int) {
    switch (event) {
        case kSongListLoaded:
            showRefreshButton(false);
            showLoadingUI(false);
            // The new page needs fresh rows and page information, and the rebuild does both.
            buildSongListView();
            break;
        case kSongListFailed:
            // Only a list that is not local offers the refresh button after a failure.
            if (list && !list->isLocal) showRefreshButton(true);
            showLoadingUI(false);
            break;
        case kSongDownloaded:
            songReady();
            break;
        case kSongDownloadFailed: {
            showLoadingUI(false);
            // The message box is shown on the parent, so a view that has none reports nothing. The
            // entry stays selected either way, and another kFetchSong can try it again.
            if (!getParent()) break;
            MyMessageBox* box = MyMessageBox::create(1, false);
            box->setButton(0, AppContext::LOCALIZE_STRING("OK", "OK"), kCloseBox);
            box->setMessage(AppContext::LOCALIZE_STRING(
                "Song_download_failed", "Failed to download song, please check your network"));
            // After 3.5 seconds the box acts with the same command as its "OK" button.
            box->setAutoTimeOut(kMessageTimeOut, kCloseBox);
            box->show(getParent(), false);
            break;
        }
        default:
            break;
    }
}
