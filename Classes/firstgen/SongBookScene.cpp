// The first song book.
#include "SongBookScene.h"

#include "AlbumListItem.h"
#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MyMessageBox.h"
#include "PlayListItem.h"
#include "PlayListView.h"
#include "SceneManager.h"
#include "SongSetListView.h"
#include "stage/Actions.h"
#include "stage/Director.h"
#include "stage/Scene.h"

namespace {

// Runs two lists under one title bar: the albums, and the songs of the album that is open.
// Commands arrive at playCommand, which slides between the lists or tries to take a song. The song
// list and the back button exist only while an album is open, so a null pointer tells the methods
// which state they are in. The chosen album and the taken song are retained and so outlast the
// lists they came from, until they are replaced or the layer is destroyed.
constexpr float kSlideSeconds = 0.4f;
constexpr int kTitleZ = 10;

}  // namespace

stage::Scene* SongBookScene::scene(int album) {
    stage::Scene* scene = stage::Scene::create();
    if (SongBookScene* layer = create(album)) scene->addChild(layer);
    return scene;
}

SongBookScene* SongBookScene::create(int album) {
    return stage::createAutoreleased<SongBookScene>(album);
}

bool SongBookScene::init(int album) {
    if (!LayerColor::init(stage::Color4B{0, 0, 0, 255})) return false;
    startAlbum = album;
    stage::Size window = stage::Director::shared()->getWinSize();
    setContentSize(window);
    setKeypadEnabled(true);
    AppContext* context = AppContext::sharedContext();
    context->commandTarget = this;
    // listSize reads this pointer and the content size set above, so both must be in place before
    // the album list is created.
    ui = context->sharedAppUIDef();
    titleButton = MyButton::create();
    titleButton->useTrueType = true;
    stage::Rect bar(0, 0, window.width, static_cast<float>(ui->titleBarHeight));
    titleButton->setButton(AppContext::LOCALIZE_STRING("SongBook", "Song Library"), ui->titleFontSize, bar,
                           nullptr, nullptr, ui->buttonTextColour, false, false);
    titleButton->setPosition(window.width / 2, window.height - bar.size.height / 2);
    // The bar's order keeps it above both lists, which are added without one.
    addChild(titleButton, kTitleZ);
    albumView = SongSetListView::create(listSize().width, listSize().height);
    albumView->setReceiver(this);
    albumView->initData();
    addChild(albumView);
    // With no song list yet, this only sets the title and puts the album list at x 0. A start
    // album then opens without a slide.
    showAlbum(false);
    if (startAlbum >= 0) selectAlbum(startAlbum, false);
    return true;
}

SongBookScene::~SongBookScene() {
    AppContext* context = AppContext::sharedContext();
    // Another scene may have registered itself by now; clearing the target without this test would
    // cut off its commands.
    if (context->commandTarget == this) context->commandTarget = nullptr;
    if (chosenAlbum) chosenAlbum->release();
    if (takenSong) takenSong->release();
}

stage::Size SongBookScene::listSize() const {
    stage::Size window = getContentSize();
    return stage::Size(window.width, window.height - static_cast<float>(ui->titleBarHeight));
}

void SongBookScene::slide(stage::Node* view, float x, bool animate) {
    // A slide still under way would pull against the new one, as when back is pressed while the
    // albums are still moving to -width.
    view->stopAllActions();
    if (!animate) return view->setPosition(x, 0);
    view->runAction(stage::Spawn::create(
        {stage::MoveTo::create(kSlideSeconds, stage::Vec2(x, 0)), stage::FadeIn::create(kSlideSeconds)}));
}

void SongBookScene::showAlbum(bool animate) {
    titleButton->setText(AppContext::LOCALIZE_STRING("SongBook", "Song Library"));
    float width = getContentSize().width;
    if (songView) {
        // The member is cleared at once, so the book counts as showing albums while the old list
        // is still sliding out. The callback holds its own pointer because songView may belong to
        // a newly opened album by then.
        PlayListView* leaving = songView;
        songView = nullptr;
        if (animate)
            leaving->runAction(stage::Sequence::create(
                {stage::MoveTo::create(kSlideSeconds, stage::Vec2(width, 0)),
                 stage::CallFunc::create([leaving] { leaving->removeFromParentAndCleanup(true); })}));
        else
            leaving->removeFromParentAndCleanup(true);
    }
    slide(albumView, 0, animate);
    if (backButton) backButton->removeFromParentAndCleanup(true);
    backButton = nullptr;
}

void SongBookScene::selectAlbum(int i, bool animate) {
    AlbumListItem* album = albumView->getAlbumItemByIndex(i);
    // An index without an album changes nothing: title, lists and selection stay as they were.
    if (!album) return;
    albumView->setSelectIndex(i);
    // Retained before the old one is released, since both may be the same album and releasing
    // first could destroy it.
    album->retain();
    if (chosenAlbum) chosenAlbum->release();
    chosenAlbum = album;
    titleButton->setText(album->title.c_str());
    if (songView) songView->removeFromParentAndCleanup(true);
    float width = getContentSize().width;
    songView = PlayListView::create(listSize().width, listSize().height);
    songView->loadSongList(album->path.c_str(), album->index);
    addChild(songView);
    // The slide needs a start off screen: at width 800 the songs go from 800 to 0 while the albums
    // go from 0 to -800.
    if (animate) songView->setPosition(width, 0);
    slide(songView, 0, animate);
    slide(albumView, -width, animate);
    // The button from an album opened earlier is kept, so switching albums does not stack a second
    // one.
    if (backButton) return;
    const stage::Rect& back = ui->backKeyRect;
    backButton = MyButton::create();
    stage::Rect rect(0, 0, back.size.width, back.size.height);
    backButton->setButton("", 10, rect, ui->backPicture.c_str(), ui->backPicture.c_str(),
                          ui->buttonTextColour, false, false);
    // The metrics count y down from the top and the layer counts it up: height 600 and a key at 40
    // give 560.
    backButton->setPosition(back.origin.x, getContentSize().height - back.origin.y);
    backButton->command = 17;
    addChild(backButton, kTitleZ + 1);
}

void SongBookScene::selectSong(int row) {
    if (!songView) return;
    PlayListItem* song = songView->getSongItemByIndex(row);
    if (!song) return;
    AppContext* context = AppContext::sharedContext();
    // Recorded before the score test, so it changes even when the song is then refused.
    selectedAlbum = chosenAlbum ? chosenAlbum->index : -1;
    // Scores matter only in unlock mode 3, and an equal score is enough: for a required 500, 499
    // is refused and 500 passes.
    if (context->unlockMode == 3 && context->getUserScore() < song->requiredScore) {
        MyMessageBox* box = MyMessageBox::create(1, false);
        box->setMessage(AppContext::LOCALIZE_STRING(
            "Level_too_low_to_play", "Your level is to low.\n Please earn more score to play this song."));
        box->setButton(0, AppContext::LOCALIZE_STRING("OK", "OK"), 619);
        box->show(this, false);
        return;
    }
    // Retain comes first here too, for a song that is chosen twice in a row.
    song->retain();
    if (takenSong) takenSong->release();
    takenSong = song;
}

void SongBookScene::playCommand(int command, int param) {
    switch (command) {
        case 16:
            selectAlbum(param, true);
            break;
        case 17:
            showAlbum(true);
            break;
        case 29:
            selectSong(param);
            break;
        default:
            break;
    }
}

void SongBookScene::keyBackClicked() {
    SceneManager::startPianoGameMode(8, false);
}
