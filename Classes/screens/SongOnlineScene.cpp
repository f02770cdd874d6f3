// The recordings list (mode 1): the player's free-play takes and the shipped sample songs in one
// table, to hear one again in free play or to delete a take; and the online song browser (mode 0):
// a toolbar of lists, server pages, a search panel, the downloaded songs and the local albums.
#include "SongOnlineScene.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MyExtAPIs.h"
#include "MyMessageBox.h"
#include "MySpriteEx.h"
#include "PianoPlayer.h"
#include "SceneManager.h"
#include "ServiceHosts.h"
#include "SongItem.h"
#include "SongList.h"
#include "SongListManager.h"
#include "SongListView.h"
#include "SongMelodySelectView.h"
#include "SongSearchView.h"
#include "SongToolbar.h"
#include "stage/Scene.h"

namespace {

constexpr int kFromBottom = 8;  // free play and the game scene move in from the bottom
// List styles of the page factory with a meaning here.
constexpr int kSearchStyle = 4;
// Not in kStyleLists, because this style also needs the path and row of the tapped album, which
// openAlbum supplies.
constexpr int kAlbumSongsStyle = 11;

// A list command of the online browser: the first page of a list style.
struct StyleList {
    int command;        // scene command
    int style;          // the page factory's list style
    bool closesSearch;  // the search panel goes first
};
// Searched by playOnlineCommand before its switch, so a list that only needs a style is added here
// and not as a case. Command 78, for example, matches the row with style 5, closes the search
// panel and loads the first page of that style.
const StyleList kStyleLists[] = {
    {SongOnlineScene::kNewest, 0, true},   {SongOnlineScene::kMostDownloaded, 1, false},
    {SongOnlineScene::kStyleTwo, 2, true}, {SongOnlineScene::kWaiting, 3, true},
    {SongOnlineScene::kAllSongs, 5, true}, {SongOnlineScene::kAlbums, 10, true}};
const char* const kUploadPath = "/piano/user_song_db/song_receive_process_ex.php";
constexpr uint8_t kBoxOpacity = 160;
constexpr uint8_t kFlowerOpacity = 60;

}  // namespace

// When the layer cannot be made, the caller still gets a scene, but an empty one.
stage::Scene* SongOnlineScene::scene(int mode, bool flag) {
    stage::Scene* scene = stage::Scene::create();
    if (SongOnlineScene* layer = create(mode, flag)) scene->addChild(layer);
    return scene;
}

SongOnlineScene* SongOnlineScene::create(int mode, bool) {
    SongOnlineScene* layer = new SongOnlineScene();
    // Set before init, which rejects unknown modes and builds a different screen for each of the
    // two it accepts.
    layer->mode = mode;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

SongOnlineScene::~SongOnlineScene() {
    AppContext* context = AppContext::sharedContext();
    // Another screen may have registered itself since, so the target is cleared only while it
    // still points here. Left in place, it would dangle once this layer is gone.
    if (context->commandTarget == this) context->commandTarget = nullptr;
    // Null when init failed before making the manager; otherwise this matches the retain in init.
    if (listManager) listManager->release();
}

bool SongOnlineScene::init() {
    if (mode != kRecordingsMode && mode != kOnlineMode) return false;
    stage::Size window = getWinSize();
    if (!LayerColor::init(stage::Color4B{0, 0, 0, 255}, window.width, window.height)) return false;
    AppContext* context = AppContext::sharedContext();
    context->sharePianoPlayer()->pausePlay();
    if (MySpriteEx* box = MySpriteEx::create("box_512x512.png")) {
        box->setSize(static_cast<int>(window.width), static_cast<int>(window.height * 1.03f));
        box->setOpacity(kBoxOpacity);
        box->setPosition(window.width / 2, window.height / 2 * 1.02f);
        addChild(box);
    }
    if (MySpriteEx* flower = MySpriteEx::create("flower2.png")) {
        flower->fitToHeight(static_cast<int>(window.height));
        flower->setOpacity(kFlowerOpacity);
        flower->setPosition(window.width / 2, window.height / 2);
        addChild(flower);
    }
    // Registered only after the mode check and the base init have succeeded; the destructor undoes
    // it.
    context->commandTarget = this;
    listManager = SongListManager::create();
    listManager->retain();
    if (mode == kRecordingsMode) {
        // No toolbar is made in this mode, so toolbarWidth is still 0 and the table takes the full
        // window width. The table must exist before the command below, as showList uses it without
        // a null check.
        showSongListView();
        showBackKey(true, kBack);
        backButton->setTarget(this);
        playCommand(kRecordings, 0);
    } else {
        // Comes before the table, which reads toolbarWidth for both its width and its x position.
        // In the other order the table would lie under the toolbar.
        showSongToolbar(true);
        showSongListView();
        playCommand(kAlbums, 0);
    }
    // Without this the layer would get no back or menu key events.
    setKeypadEnabled(true);
    return true;
}

void SongOnlineScene::showSongListView() {
    stage::Size window = getWinSize();
    float s = metrics->uiScale;
    // In mode 0 with a UI scale of 1 and a window of 1024 x 768, the toolbar takes 220, so the
    // table is 804 x 758 and starts at x = 220.
    songTable = SongListView::create(static_cast<int>(window.width - static_cast<float>(toolbarWidth)),
                                     static_cast<int>(window.height - 10 * s));
    songTable->setPosition(static_cast<float>(toolbarWidth), 0);
    songTable->setDelegate(this);
    addChild(songTable);
}

void SongOnlineScene::showSongToolbar(bool show) {
    stage::Size window = getWinSize();
    float s = metrics->uiScale;
    // Stored before the early return, so a table made afterwards leaves the gap even when no
    // toolbar is shown.
    toolbarWidth = static_cast<int>(220 * s);
    if (!show) return;
    toolbar = SongToolbar::create(toolbarWidth, static_cast<int>(window.height - 30 * s));
    toolbar->setPosition(0, 0);
    toolbar->setCommandDeletegate(this);
    addChild(toolbar);
}

void SongOnlineScene::showSearchView(bool show) {
    if (!show) {
        if (searchView) searchView->removeFromParent();
        // The parent's reference may have been the last one, so the pointer is dropped with the
        // panel. The next show then builds a fresh panel.
        searchView = nullptr;
        return;
    }
    if (searchView) {
        searchView->setVisible(true);
        return;
    }
    stage::Size window = getWinSize();
    searchView = SongSearchView::create(static_cast<int>(window.width), static_cast<int>(window.height));
    searchView->setPosition(0, 0);
    searchView->setSongSearchKeyWordList(listManager->getSongSearchKeyWordList());
    addChild(searchView, 0);
}

void SongOnlineScene::showRecordings() {
    SongList* recordings = SongList::create();
    bool chinese = AppContext::sharedContext()->language != 0;
    recordings->loadPlayList(AppContext::getRecordSongFileList(),
                             chinese ? "playlist_solo_sample.txt" : "playlist_solo_sample_en.txt");
    showList(recordings, true);
}

// Every list change in this scene passes through here, which keeps currentList, the base for
// paging, in step with what the table shows. The pointer is not retained here; it relies on the
// table holding the list.
void SongOnlineScene::showList(SongList* list, bool allowDelete) {
    currentList = list;
    songTable->setSongList(list);
    songTable->enableDeleteMode(allowDelete);
}

void SongOnlineScene::showFirstPage(int style) {
    // The manager keeps the style as state, so it has to be set before a page is requested. Later
    // calls to showPage go on using it.
    listManager->setListStyle(style);
    // A search's keyword filters only the search's own pages.
    if (style != kSearchStyle) listManager->setSearchKeyWord("");
    showList(listManager->getSongListByPageIndex(0, true), false);
}

void SongOnlineScene::showPage(int page) {
    // Prev and Next are not checked by their caller, so the ends are caught here. With 5 pages,
    // Prev on page 0 asks for -1 and Next on page 4 asks for 5, and both leave the table as it is.
    // A list with 0 pages refuses every request.
    if (!currentList || page < 0 || page >= currentList->getTotalPage()) return;
    SongList* list = listManager->getSongListByPageIndex(page, true);
    // The next Prev or Next counts from the index stored in the list, so the new list must know
    // its own page.
    list->setPageIndex(page);
    showList(list, false);
}

void SongOnlineScene::search(const std::string& keyword) {
    // The keyword must be in the manager before the first page is requested. showFirstPage leaves
    // it alone for the search style and clears it for the others.
    listManager->setSearchKeyWord(keyword);
    showFirstPage(kSearchStyle);
    showSearchView(false);
}

void SongOnlineScene::openAlbum(const char* path, int row) {
    listManager->setListStyle(kAlbumSongsStyle);
    SongList* list = listManager->getSongListByPageIndex(0, true);
    list->albumNumber = row;
    // A null path becomes an empty string, since a std::string cannot be built from null. The path
    // is set before the list goes to the table.
    list->setHttpUrl(path ? path : "", false);
    showList(list, false);
}

void SongOnlineScene::showUploadPrompt() {
    MyMessageBox* box = MyMessageBox::create(2, false);
    box->setTitle(AppContext::LOCALIZE_STRING("Upload Piano Song", "Upload Piano Song"), true);
    box->setMessage(AppContext::LOCALIZE_STRING("Upload tips", "Upload Piano Song"));
    box->setButton(0, AppContext::LOCALIZE_STRING("Cancel", "Cancel"), kCloseBox);
    box->setButton(1, AppContext::LOCALIZE_STRING("OK", "OK"), kUpload);
    // The buttons send their commands to this scene: OK arrives in playCommand as 76 and starts
    // the upload, while Cancel arrives as 37, for which there is no case.
    box->receiver = this;
    box->show(this, false);
}

void SongOnlineScene::showSongMelodyView(bool show) {
    // A null entry makes replace close the picker without opening another. That covers both hiding
    // and a show with no row selected.
    SongItem* entry = show ? songTable->getSongItemByIndex(songTable->getSelectIndex()) : nullptr;
    SongMelodySelectView::replace(picker, this, entry, 0);
}

void SongOnlineScene::playSong(SongItem* entry) {
    if (entry) AppContext::sharedContext()->playSong(entry);
}

void SongOnlineScene::selectSong() {
    SongItem* entry = songTable->getSongItemByIndex(songTable->getSelectIndex());
    if (mode == kOnlineMode) {
        // The picker hands the shared player back paused and silent, so it is closed before the
        // song starts. This happens even when no entry is selected; playSong then ignores the
        // null.
        showSongMelodyView(false);
        playSong(entry);
        return;
    }
    if (!entry) return;
    AppContext* context = AppContext::sharedContext();
    // The melody code and the song are put in the shared context before the scene changes, because
    // startPianoSoloMode is given neither.
    context->selectedSongMelody = entry->melodyCode;
    context->setSongItem(entry);
    SceneManager::startPianoSoloMode(kFromBottom);
}

void SongOnlineScene::deleteSelected() {
    SongList* list = songTable->getSongList();
    int row = songTable->getSelectIndex();
    SongItem* entry = songTable->getSongItemByIndex(row);
    if (!list || !entry) return;
    // The list may hold the last reference, and the entry is still needed if the save fails. The
    // release below balances this.
    entry->retain();
    list->removeSongItem(entry);
    // Mode 0 deletes from the downloaded songs.
    bool recordings = mode == kRecordingsMode;
    if (!list->savePlayList(recordings ? AppContext::getRecordSongFileList() : "")) {
        // The file still names the entry: so does the table.
        list->addSongItem(entry, row);
        showMessage(recordings
                        ? AppContext::LOCALIZE_STRING("Delete failed", "Unable to update the recordings list")
                        : AppContext::LOCALIZE_STRING("Save Failed", "Save failed"),
                    kCloseBox);
    }
    entry->release();
    // Runs after success and failure alike, so the table matches the list in both cases.
    songTable->refreshUI();
}

void SongOnlineScene::songListViewEventNotify(int event, const char* localPath, int index) {
    SongList* shown = songTable->getSongList();
    // Tested before the general case below, because a tap on an album row opens the album instead
    // of playing an entry.
    if (event == 1 && mode == kOnlineMode && shown && shown->isAlbumList) {
        openAlbum(localPath, index);
        return;
    }
    if (event == 1) {
        // In review mode a tap opens the melody picker first. Its answer comes back as
        // kPickerDone, and a param of 1 then leads to the same selectSong as a direct tap.
        if (AppContext::sharedContext()->reviewMode)
            showSongMelodyView(true);
        else
            playCommand(kSelectSong, 0);
        return;
    }
    if (event != 2) return;
    SongItem* entry = songTable->getSongItemByIndex(songTable->getSelectIndex());
    MyMessageBox* box = MyMessageBox::create(2, false);
    if (entry) box->setTitle(entry->title.c_str(), true);
    box->setMessage(AppContext::LOCALIZE_STRING("Delete Song?", "Delete Song?"));
    // The command carries no row. deleteSelected reads the table's selection again when the answer
    // arrives, and does nothing if there is no entry.
    box->setButton(0, AppContext::LOCALIZE_STRING("Yes", "Yes"), kDeleteSong);
    box->setButton(1, AppContext::LOCALIZE_STRING("No", "No"), kCloseBox);
    box->receiver = this;
    box->show(this, false);
}

// False means the command is not one of the browser's own, and playCommand then tries its shared
// switch. This is how back, refresh, picker and delete commands work in mode 0.
bool SongOnlineScene::playOnlineCommand(int command) {
    for (const StyleList& list : kStyleLists) {
        if (list.command != command) continue;
        if (list.closesSearch) showSearchView(false);
        showFirstPage(list.style);
        return true;
    }
    switch (command) {
        case kShowSearch:
            showSearchView(true);
            return true;
        case kPrevPage:
        case kNextPage:
            if (currentList) showPage(currentList->getPageIndex() + (command == kNextPage ? 1 : -1));
            return true;
        case kSearch:
        case kKeyword:
            // Both commands share this path: 74 passes true and takes the edit-box text, 620
            // passes false and takes the keyword button's text. With no panel the search runs with
            // an empty keyword.
            search(searchView ? searchView->getSearchKeyword(command == kSearch) : "");
            return true;
        case kUpload:
            // The joined address is a temporary string that lives until this statement ends, so
            // the pointer is valid only during the call.
            myextapis::MyExtAPIs::uploadSong((ServiceHosts::songDatabaseServer() + kUploadPath).c_str());
            return true;
        case kUploadPrompt:
            showUploadPrompt();
            return true;
        case kDownloaded: {
            showSearchView(false);
            SongList* downloaded = SongList::create();
            downloaded->loadPlayList();
            showList(downloaded, true);
            return true;
        }
        default:
            return false;
    }
}

void SongOnlineScene::playCommand(int command, int param) {
    // In mode 1 the browser's commands are not tried, so one such as 66 reaches the default case
    // and has no effect.
    if (mode == kOnlineMode && playOnlineCommand(command)) return;
    switch (command) {
        case kBack:
            SceneManager::startPianoSoloMode(kFromBottom);
            break;
        case kBackKey:
            // An open search panel uses up the first press, and a second press leaves the screen.
            // Mode 1 leaves for free play and mode 0 for the game scene.
            if (searchView && searchView->isVisible())
                showSearchView(false);
            else if (mode == kRecordingsMode)
                playCommand(kBack, 0);
            else
                SceneManager::startPianoGameMode(kFromBottom, false);
            break;
        case kSelectSong:
            selectSong();
            break;
        case kRefresh:
            songTable->loadSongList();
            break;
        case kPickerDone:
            if (param == 1)
                selectSong();
            else
                showSongMelodyView(false);
            break;
        case kRecordings:
            showRecordings();
            break;
        case kDeleteSong:
            deleteSelected();
            break;
        default:
            break;
    }
}

// Goes through playCommand, so the device keys follow the same rules as a kBackKey command sent
// from elsewhere.
void SongOnlineScene::keyBackClicked() {
    playCommand(kBackKey, 0);
}

void SongOnlineScene::keyMenuClicked() {
    playCommand(kBackKey, 0);
}
