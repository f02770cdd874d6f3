// The recordings list: the player's free-play takes and the shipped sample songs in one table, to
// hear one again in free play or to delete a take.
#include "SongOnlineScene.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MyMessageBox.h"
#include "MySpriteEx.h"
#include "PianoPlayer.h"
#include "SceneManager.h"
#include "SongItem.h"
#include "SongList.h"
#include "SongListManager.h"
#include "SongListView.h"
#include "stage/Scene.h"

namespace {

constexpr int kFromBottom = 8;  // free play moves in from the bottom
constexpr uint8_t kBoxOpacity = 160;
constexpr uint8_t kFlowerOpacity = 60;

}  // namespace

stage::Scene* SongOnlineScene::scene(int mode, bool flag) {
    stage::Scene* scene = stage::Scene::create();
    if (SongOnlineScene* layer = create(mode, flag)) scene->addChild(layer);
    return scene;
}

SongOnlineScene* SongOnlineScene::create(int mode, bool) {
    SongOnlineScene* layer = new SongOnlineScene();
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
    if (context->commandTarget == this) context->commandTarget = nullptr;
    if (listManager) listManager->release();
}

bool SongOnlineScene::init() {
    // Only the recordings list is opened by anything.
    if (mode != kRecordingsMode) return false;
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
    context->commandTarget = this;
    listManager = SongListManager::create();
    listManager->retain();
    showSongListView();
    showBackKey(true, kBack);
    backButton->setTarget(this);
    playCommand(kRecordings, 0);
    setKeypadEnabled(true);
    return true;
}

void SongOnlineScene::showSongListView() {
    stage::Size window = getWinSize();
    float s = metrics->uiScale;
    songTable =
        SongListView::create(static_cast<int>(window.width), static_cast<int>(window.height - 10 * s));
    songTable->setPosition(0, 0);
    songTable->setDelegate(this);
    addChild(songTable);
}

void SongOnlineScene::showRecordings() {
    currentList = SongList::create();
    bool chinese = AppContext::sharedContext()->language != 0;
    currentList->loadPlayList(AppContext::getRecordSongFileList(),
                              chinese ? "playlist_solo_sample.txt" : "playlist_solo_sample_en.txt");
    songTable->setSongList(currentList);
    songTable->enableDeleteMode(true);
}

void SongOnlineScene::selectSong() {
    SongItem* entry = songTable->getSongItemByIndex(songTable->getSelectIndex());
    if (!entry) return;
    AppContext* context = AppContext::sharedContext();
    context->selectedSongMelody = entry->melodyCode;
    context->setSongItem(entry);
    SceneManager::startPianoSoloMode(kFromBottom);
}

void SongOnlineScene::deleteSelected() {
    SongList* list = songTable->getSongList();
    int row = songTable->getSelectIndex();
    SongItem* entry = songTable->getSongItemByIndex(row);
    if (!list || !entry) return;
    entry->retain();
    list->removeSongItem(entry);
    if (!list->savePlayList(AppContext::getRecordSongFileList())) {
        // The file still names the take: so does the table.
        list->addSongItem(entry, row);
        showMessage(AppContext::LOCALIZE_STRING("Delete failed", "Unable to update the recordings list"),
                    kCloseBox);
    }
    entry->release();
    songTable->refreshUI();
}

void SongOnlineScene::songListViewEventNotify(int event, const char*, int) {
    if (event == 1) {
        playCommand(kSelectSong, 0);
        return;
    }
    if (event != 2) return;
    SongItem* entry = songTable->getSongItemByIndex(songTable->getSelectIndex());
    MyMessageBox* box = MyMessageBox::create(2, false);
    if (entry) box->setTitle(entry->title.c_str(), true);
    box->setMessage(AppContext::LOCALIZE_STRING("Delete Song?", "Delete Song?"));
    box->setButton(0, AppContext::LOCALIZE_STRING("Yes", "Yes"), kDeleteSong);
    box->setButton(1, AppContext::LOCALIZE_STRING("No", "No"), kCloseBox);
    box->receiver = this;
    box->show(this, false);
}

void SongOnlineScene::playCommand(int command, int) {
    switch (command) {
        case kBack:
        case kBackKey:
            SceneManager::startPianoSoloMode(kFromBottom);
            break;
        case kSelectSong:
            selectSong();
            break;
        case kRefresh:
            songTable->loadSongList();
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

void SongOnlineScene::keyBackClicked() {
    playCommand(kBackKey, 0);
}

void SongOnlineScene::keyMenuClicked() {
    playCommand(kBackKey, 0);
}
