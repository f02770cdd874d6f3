// The song browser: the album pane and at most one sub-list pane, the melody-track picker over
// them, and the prompts that lead from a chosen entry to the game scene.
#include "SongOnlineSceneEx2.h"

#include <cstdio>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyMessageBox.h"
#include "MySpriteEx.h"
#include "PianoPlayer.h"
#include "SceneManager.h"
#include "SongItem.h"
#include "SongList.h"
#include "SongListViewEx2.h"
#include "SongMelodySelectView.h"
#include "stage/FileUtils.h"
#include "stage/Scene.h"

namespace {

// Pane events, message boxes, the back arrow and the keys all end in playCommand, which maps a
// command number to one step of the browser. init makes rootPane before it returns, and the later
// steps count on it, since visiblePane falls back to rootPane when no subPane exists. Choosing a
// song can take two passes through selectSong: the first remembers the entry in selectedEntry and
// may open the picker, and the picker's answer starts the second with that remembered entry.
// Opening an album swaps the panes by sliding rootPane aside and making a new subPane; going back
// removes subPane and slides rootPane in again.
constexpr int kUnchosen = 98;  // melody code of a song whose melody is not chosen
constexpr int kNoAction = 78;  // sent by init; nothing handles it
constexpr int kCloseBox = 37;
constexpr int kMaxMidiSongs = 50;
constexpr int kPickerZ = 100;
constexpr int kStoredListAction = 3;

}  // namespace

stage::Scene* SongOnlineSceneEx2::scene() {
    return sceneHolding(create());
}

stage::Scene* SongOnlineSceneEx2::sceneHolding(SongOnlineSceneEx2* browser) {
    stage::Scene* scene = stage::Scene::create();
    if (browser) scene->addChild(browser);
    return scene;
}

SongOnlineSceneEx2* SongOnlineSceneEx2::create() {
    return stage::createAutoreleased<SongOnlineSceneEx2>();
}

SongOnlineSceneEx2::~SongOnlineSceneEx2() {
    AppContext* context = AppContext::sharedContext();
    // Another object may have registered itself as command target in the meantime; clearing
    // without this test would cut that one off.
    if (context->commandTarget == this) context->commandTarget = nullptr;
}

bool SongOnlineSceneEx2::init() {
    stage::Size window = getWinSize();
    if (!LayerColor::init(stage::Color4B{0, 0, 0, 255}, window.width, window.height)) return false;
    AppContext* context = AppContext::sharedContext();
    context->commandTarget = this;
    context->sharePianoPlayer()->pausePlay();
    addBackgrounds();
    showSongToolbar(true);
    showSongListView(true);
    playCommand(kNoAction, 0);
    setKeypadEnabled(true);
    showBackKey(true, kBack);
    // Comes last because it slides the album pane aside and puts a sub-list in its place; an
    // earlier call would be undone by showSongListView(true).
    showMyMidiList();
    return true;
}

void SongOnlineSceneEx2::addBackgrounds() {
    stage::Size window = getWinSize();
    // A picture that cannot be created is skipped, so the browser still opens without it. For a
    // window 768 high the box becomes 791 high, centred at about 391.7, slightly above the middle.
    if (MySpriteEx* box = MySpriteEx::create("box_512x512.png")) {
        box->setSize(static_cast<int>(window.width), static_cast<int>(window.height * 1.03f));
        box->setOpacity(160);
        box->setPosition(window.width / 2, window.height / 2 * 1.02f);
        addChild(box);
    }
    if (MySpriteEx* flower = MySpriteEx::create("flower2.png")) {
        flower->fitToHeight(static_cast<int>(window.height));
        flower->setOpacity(60);
        flower->setPosition(window.width / 2, window.height / 2);
        addChild(flower);
    }
}

// --- panes -----------------------------------------------------------------------------

SongListViewEx2* SongOnlineSceneEx2::makePane(SongItem* entry) {
    // Each scaled margin is cut to a whole number before it is subtracted. At UI scale 1, a client
    // width of 1024 and a window height of 768 give a pane of 984 x 698, placed 10 above the
    // bottom edge.
    float s = metrics->uiScale;
    int width = static_cast<int>(getClientRect().size.width) - static_cast<int>(40 * s);
    int height = static_cast<int>(getWinSize().height) - static_cast<int>(60 * s) - static_cast<int>(10 * s);
    SongListViewEx2* pane = createPane(entry, width, height);
    pane->setDelegate(this);
    pane->setPosition(0, static_cast<float>(static_cast<int>(10 * s)));
    addChild(pane);
    return pane;
}

// Kept apart from makePane so that a subclass can supply another kind of pane while the delegate,
// the position and the adding as a child stay the same.
SongListViewEx2* SongOnlineSceneEx2::createPane(SongItem* entry, int width, int height) {
    return SongListViewEx2::create(entry, width, height);
}

// Hiding moves the pane by one window width instead of removing it, so the same object, with its
// state, comes back on return.
void SongOnlineSceneEx2::showSongListView(bool show) {
    if (!rootPane) rootPane = makePane(nullptr);
    float x = show ? 0 : -getWinSize().width;
    rootPane->setPosition(x, static_cast<float>(static_cast<int>(10 * metrics->uiScale)));
}

void SongOnlineSceneEx2::showSongListSubView(bool show, SongItem* entry) {
    // The entry may belong to the pane that goes: hold it until the new pane holds it.
    stage::RefPtr<SongItem> keep(entry);
    if (subPane) subPane->removeFromParent();
    // The pane was a child and may be gone after the removal, so the pointer must not survive it;
    // visiblePane and kBack both read null as "no sub-list".
    subPane = nullptr;
    if (show && entry) subPane = makePane(entry);
}

SongListViewEx2* SongOnlineSceneEx2::visiblePane() const {
    return subPane ? subPane : rootPane;
}

void SongOnlineSceneEx2::showSongMelodyView(bool show) {
    // Closing passes a null entry through the same call that opens the picker. The entry is read
    // from the visible pane at this moment, so the pane must still hold its pending entry.
    SongMelodySelectView::replace(picker, this, show ? visiblePane()->getPendingItem() : nullptr, kPickerZ);
}

// --- choosing --------------------------------------------------------------------------

void SongOnlineSceneEx2::songListViewEventNotify(int event, const char*, int) {
    if (event == 1)
        playCommand(kSelect, 0);
    else if (event == 2)
        showDeletePrompt();
}

// A null argument takes the visible pane's pending entry and remembers it. A non-null one resumes
// with selectedEntry, which is how kPickerDone re-enters. For example, a song with melody code 98
// opens the picker; the picker answers command 81 with parameter 1, and if the code has changed by
// then, the second pass reaches playChosenSong.
void SongOnlineSceneEx2::selectSong(SongItem* entry) {
    SongItem* item = entry ? selectedEntry : visiblePane()->getPendingItem();
    if (!entry) selectedEntry = item;
    if (!item) return;
    if (SongListViewEx2::isAlbumEntry(item)) {
        if (takesAlbumInstrument(item->instrument))
            AppContext::sharedContext()->setInstrument(item->instrument);
        // The sub-list is made before the album pane slides away, while the item is still the one
        // picked there.
        showSongListSubView(true, item);
        showSongListView(false);
        return;
    }
    if (item->melodyCode == kUnchosen) {
        showSongMelodyView(true);
        return;
    }
    selectedEntry = item;
    playChosenSong(item);
}

bool SongOnlineSceneEx2::takesAlbumInstrument(int instrument) const {
    // The sign is tested first, so a negative instrument is not looked up. One without an icon
    // leaves the current instrument as it is.
    return instrument >= 0 && AppContext::getInstrumentIcon(instrument);
}

// Two lock values lead on from here; an entry with a different one is passed over without a
// message.
void SongOnlineSceneEx2::playChosenSong(SongItem* entry) {
    if (entry->lock == kLockOpen)
        playSong(entry, false, 0);
    else if (entry->lock == kLockDue)
        showDueSongBox(entry);
}

void SongOnlineSceneEx2::showDueSongBox(SongItem* entry) {
    char text[512];
    // snprintf cuts a long translation at 511 characters plus the terminator. The translated
    // format must keep one %d, because a single integer is passed.
    std::snprintf(text, sizeof text,
                  AppContext::LOCALIZE_FORMAT("try pass the song",
                                              "Play and pass this song if you make less than %d mistake"),
                  entry->mistakeAllowance);
    MyMessageBox* box = MyMessageBox::create(1, false);
    box->setMessage(text);
    // The button sends command 32, which takes the pending entry from the visible pane and starts
    // it without looking at the lock again.
    box->setButton(0, AppContext::LOCALIZE_STRING("PLAY", "PLAY"), kPlayPending);
    box->setBackKey(true, -1);
    box->receiver = this;
    box->show(this, false);
}

void SongOnlineSceneEx2::showDeletePrompt() {
    SongItem* entry = visiblePane()->getPendingItem();
    MyMessageBox* box = MyMessageBox::create(2, false);
    if (entry) box->setTitle(entry->title.c_str(), true);
    box->setMessage(AppContext::LOCALIZE_STRING("Delete Song?", "Delete Song?"));
    box->setButton(0, AppContext::LOCALIZE_STRING("Yes", "Yes"), kRefresh);
    box->setButton(1, AppContext::LOCALIZE_STRING("No", "No"), kCloseBox);
    box->receiver = this;
    box->show(this, false);
}

void SongOnlineSceneEx2::playSong(SongItem* entry, bool, int) {
    // The null test matters for kPlayPending, whose pane may have no pending entry. The other two
    // parameters have no effect.
    if (entry) AppContext::sharedContext()->playSong(entry);
}

void SongOnlineSceneEx2::playCommand(int command, int param) {
    switch (command) {
        case kSoloMode:
            SceneManager::startPianoSoloMode(8);
            break;
        case kSelect:
            selectSong(nullptr);
            break;
        case kPlayPending:
            playSong(visiblePane()->getPendingItem(), false, 0);
            break;
        // Back works one level at a time: the first press drops the sub-list and brings the albums
        // in, and a press with no sub-list leaves through backFromRoot.
        case kBack:
            if (subPane) {
                showSongListSubView(false, nullptr);
                showSongListView(true);
            } else {
                backFromRoot();
            }
            break;
        case kPickerDone:
            // Parameter 1 means that choosing goes on with the remembered entry; other values just
            // close the picker.
            if (param == 1)
                selectSong(selectedEntry);
            else
                showSongMelodyView(false);
            break;
        case kRefresh:
            rootPane->refreshUI();
            if (subPane) subPane->refreshUI();
            break;
        default:
            break;
    }
}

void SongOnlineSceneEx2::backFromRoot() {
    SceneManager::startMenu2(5);
}

void SongOnlineSceneEx2::keyBackClicked() {
    playCommand(kKeys, 0);
}

void SongOnlineSceneEx2::keyMenuClicked() {
    playCommand(kKeys, 0);
}

// --- a file opened from outside ----------------------------------------------------------

void SongOnlineSceneEx2::showMyMidiList() {
    AppContext* context = AppContext::sharedContext();
    const std::string& opened = context->getOpenMidiFile();
    if (opened.empty()) return;
    std::string listPath = stage::FileUtils::shared()->getWritablePath() + "user_midi.pls";
    SongItem* myList = SongItem::create();
    myList->title = AppContext::LOCALIZE_STRING("My MIDI songs", "My MIDI songs");
    myList->setSongId("user_midi.pls");
    myList->localPath = listPath;
    myList->artist =
        AppContext::LOCALIZE_STRING("Play my local songs", "Play my local songs [for Advanced User]");
    myList->source = kSourceSpecial;
    myList->action = kStoredListAction;

    SongList* list = SongList::create();
    list->loadPlayList(listPath, "");
    SongItem* song = SongItem::create();
    song->localPath = opened;
    song->title = AppContext::getFileName(opened);
    song->artist = "Midi";
    // Marks the melody as open, so choosing this song from the list leads to the picker before it
    // can play.
    song->melodyCode = kUnchosen;
    song->source = kSourcePlayList;
    // New songs go in at position 0, so the last entry is the one that has waited longest and is
    // dropped first. With 50 songs stored, the insertion makes 51 and one removal brings the list
    // back to 50.
    list->addSongItem(song, 0);
    if (list->songs.count() > static_cast<size_t>(kMaxMidiSongs))
        list->songs.removeAt(list->songs.count() - 1);
    // Saved before the sub-list opens, because myList points to this same path and a pane reading
    // the file has to find the new song in it.
    list->savePlayList(listPath);
    showSongListSubView(true, myList);
    showSongListView(false);
}
