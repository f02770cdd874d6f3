// The world screen: the globe turning under the finger, lit where the game is played, while random
// album songs play as short demonstrations with falling-note effects; "Play >>" plays the current one.
#include "PlayWorldScene.h"

#include <stdlib.h>

#include <string>

#include "AchievementLayer.h"
#include "AppContext.h"
#include "AppUIDefinition.h"
#include "Earth3DLayer.h"
#include "MidiEvent.h"
#include "MyButton.h"
#include "MyMessageBox.h"
#include "NoteRole.h"
#include "PianoPlayer.h"
#include "RankingScene.h"
#include "SceneManager.h"
#include "SongItem.h"
#include "SongList.h"
#include "SongListManager.h"
#include "notes/EqVisualizerSprite.h"
#include "notes/NoteSpriteManager.h"
#include "play/PauseMenu.h"
#include "stage/Director.h"
#include "stage/LabelTTF.h"
#include "stage/Scene.h"
#include "stage/Touch.h"

namespace {

constexpr int kAlbumListStyle = 10;  // the local album list
constexpr int kInfoMs = 7000;        // the song's title shown over the notes
// No case of playCommand has this number, so the command has no effect on the screen.
constexpr int kOkOnly = 619;         // a box button that only closes the box
constexpr int kTurningAngle = -2;    // flying notes along turning angles

float toFloat(int value) {
    return static_cast<float>(value);
}

}  // namespace

// The order matters: makeLayout creates the labels that preparePlayer fills when it picks the
// first song. If the screen cannot be made, the scene is returned without it.
stage::Scene* PlayWorldScene::scene() {
    stage::Scene* scene = stage::Scene::create();
    PlayWorldScene* world = create();
    if (!world) return scene;
    scene->addChild(world);
    world->makeLayout();
    world->preparePlayer();
    return scene;
}

PlayWorldScene* PlayWorldScene::create() {
    return stage::createAutoreleased<PlayWorldScene>();
}

// The player and the context are shared and outlive the screen, so their pointers back to it are
// cleared, but only if another screen has not taken them over. The note manager and the current
// song are the two objects held by a retain of their own.
PlayWorldScene::~PlayWorldScene() {
    if (player && player->delegate == this) player->delegate = nullptr;
    AppContext* context = AppContext::sharedContext();
    if (context->commandTarget == this) context->commandTarget = nullptr;
    if (noteManager) noteManager->release();
    if (currentSong) currentSong->release();
}

bool PlayWorldScene::init() {
    if (!LayerColor::init(stage::Color4B{0, 0, 0, 255})) return false;
    setKeypadEnabled(true);
    setTouchEnabled(true);
    AppContext* context = AppContext::sharedContext();
    metrics = context->sharedAppUIDef();
    // Without its pictures there is no note manager; the globe works without the sprites.
    noteManager = NoteSpriteManager::create(true);
    // The manager is not added as a child, so this retain is what keeps it; the destructor gives
    // it back.
    if (noteManager) noteManager->retain();
    player = context->sharePianoPlayer();
    // The shared player may still hang under another parent, and a node can have only one. It is
    // detached without cleanup because it goes on being used here.
    player->removeFromParentAndCleanup(false);
    addChild(player);
    context->commandTarget = this;
    window = stage::Director::shared()->getWinSize();
    setContentSize(window);
    return true;
}

// --- layout ----------------------------------------------------------------------------

void PlayWorldScene::makeLayout() {
    buildWorldEarth3DLayer();
    // The spinning sprite and the effects fired in playEvent share this point; in a 1280 x 720
    // window it is (640, 504).
    notePoint = stage::Vec2(window.width / 2, 0.7f * window.height);
    if (noteManager) {
        noteManager->setLayer(this);
        noteManager->setDisplayRect(stage::Rect(0.75f * window.width, 0.7f * window.height,
                                                0.5f * window.width, 0.75f * window.height));
        noteManager->addSpinSprite(notePoint);
    }
    addLabels();
    addButtons();
    addLevelMeter();
}

void PlayWorldScene::buildWorldEarth3DLayer() {
    // Also run by kRebuildGlobe, so an earlier globe is taken out first. If the new one cannot be
    // made the member is left null, which playEvent checks before spinning it.
    if (globe) globe->removeFromParentAndCleanup(true);
    globe = Earth3DLayer::create();
    if (!globe) return;
    addChild(globe);
    // From here on the globe reports touches and settling to earthEvent, which changes the songs.
    globe->setDelegate(this);
}

void PlayWorldScene::addLabels() {
    const std::string& font = AppContext::sharedContext()->fontName;
    float fs = toFloat(metrics->startMenuFontSmall);
    // Both labels are measured down from this height, the title by one font size and the album by
    // two and a half. At 720 high with font size 20 that gives 576, then 556 and 526.
    float top = toFloat(static_cast<int>(0.8f * window.height));
    titleLabel = stage::LabelTTF::create("", font, fs);
    // With the anchor on the right edge, a longer title grows to the left and its end stays at
    // 0.95 of the width.
    titleLabel->setAnchorPoint(stage::Vec2(1, 0.5f));
    titleLabel->setPosition(0.95f * window.width, top - fs);
    titleLabel->setOpacity(180);
    titleLabel->setColor({128, 255, 255});
    addChild(titleLabel);
    albumLabel = stage::LabelTTF::create("", font, 0.7f * fs);
    albumLabel->setAnchorPoint(stage::Vec2(1, 0.5f));
    albumLabel->setPosition(0.95f * window.width, toFloat(static_cast<int>(top - fs - 1.5f * fs)));
    albumLabel->setOpacity(140);
    albumLabel->setColor({128, 128, 128});
    addChild(albumLabel);
}

void PlayWorldScene::addButtons() {
    MyButton* back = MyButton::createBackKey(kBack);
    back->setTarget(this);
    // The button z of 50 lies above children added at the default z and below the panels at 200,
    // so an open panel covers the buttons.
    addChild(back, kButtonZ);
    playButton = MyButton::create();
    stage::Rect rect(0, 0, 1.5f * toFloat(metrics->startMenuItemWidth),
                     toFloat(metrics->startMenuItemHeight));
    playButton->setButton(AppContext::LOCALIZE_STRING("play this song >>", "Play >>"),
                          metrics->startMenuFontSmall, rect, nullptr, nullptr, metrics->menuTextColour, true,
                          false);
    playButton->command = kPlayThis;
    playButton->setTarget(this);
    playButton->setPosition(0.8f * window.width, 0.15f * window.height);
    addChild(playButton, kButtonZ);
}

void PlayWorldScene::addLevelMeter() {
    levelMeter = EqVisualizerSprite::create(0);
    if (!levelMeter) return;
    // A window 720 high gives 180, then a meter height of 72, placed at y 36 x 1.2 = 43.2. The
    // halving below is an integer division, so an odd height loses its half.
    int e = static_cast<int>(toFloat(static_cast<int>(0.25f * window.height)) * 0.4f);
    levelMeter->setDisplayRect(
        stage::Rect(window.width / 2, toFloat(e / 2) * 1.2f, 0.9f * window.width, toFloat(e)));
    addChild(levelMeter);
}

// --- songs -------------------------------------------------------------------------------------

void PlayWorldScene::preparePlayer() {
    // Set before the song is chosen, so that events sent while it starts already reach the screen.
    player->delegate = this;
    selectSongRandom();
    scheduleUpdate();
}

// Picks in two steps, an album and then a song from the list at that album's local path, and
// starts it. Each early return comes before the label and the song are changed, so the previous
// ones stay.
void PlayWorldScene::selectSongRandom() {
    // The holder keeps the page manager alive until the function ends, past the last use of the
    // album list obtained from it.
    stage::RefPtr<SongListManager> pages(SongListManager::create());
    pages->setListStyle(kAlbumListStyle);
    SongList* albums = pages->getSongListByPageIndex(0, true);
    if (!albums) return;
    albums->downloadSongList(true, false);
    long albumCount = static_cast<long>(albums->songs.count());
    // An empty list must stop here, as the modulo below would divide by zero. The song count is
    // tested for the same reason.
    if (albumCount < 1) return;
    albumIndex = static_cast<int>(lrand48() % albumCount);
    SongItem* album = albums->songs.at(static_cast<size_t>(albumIndex));
    stage::RefPtr<SongList> songs(SongList::create());
    songs->setHttpUrl(album->getLocalPath(), false);
    songs->albumNumber = album->stageIndex;
    songs->downloadSongList(true, false);
    long songCount = static_cast<long>(songs->songs.count());
    if (songCount < 1) return;
    albumLabel->setString("[ " + album->title + " ]");
    // The song must be retained by setCurrentSong, because the list it comes from is released when
    // this function returns.
    setCurrentSong(songs->songs.at(static_cast<size_t>(lrand48() % songCount)));
    startPlay();
}

void PlayWorldScene::setCurrentSong(SongItem* song) {
    // Retaining before releasing matters when the same song is chosen again: the other order could
    // free it in between. Null is accepted and just clears the current song.
    if (song) song->retain();
    if (currentSong) currentSong->release();
    currentSong = song;
}

void PlayWorldScene::startPlay() {
    if (!currentSong) return;
    // The mode is set first and the music loaded next, so that the start and the prelude skip
    // apply to the new song. A new song starts with false, whereas kResume passes true to go on
    // after a pause.
    player->setAutoPlay(PlayModePreview);
    player->loadMusic(currentSong->getLocalPath().c_str(), false, 0, currentSong->melodyCode, false);
    player->startPlay(false);
    player->skipPrelude(false);
    titleLabel->setString(currentSong->title);
}

void PlayWorldScene::update(float dt) {
    if (noteManager) {
        // The clock is handed over before the sprites are updated, so they move by this frame's
        // play time and not the last one's.
        noteManager->setPlayTickTime(toFloat(player->playTime));
        noteManager->updateSprites(dt);
    }
    // The frame time comes in seconds and the meter is given milliseconds: 0.016 becomes 16.
    if (levelMeter) levelMeter->updateDeltaTime(dt * 1000);
}

void PlayWorldScene::playComingNoteNotify(MidiEvent* event) {
    // Notes are added here whatever their role, ahead of sounding; playNoteNotify later hits them,
    // for melody notes only.
    if (noteManager) noteManager->addNote(event);
}

void PlayWorldScene::playNoteNotify(MidiEvent* event) {
    // Notes of other roles neither hit a sprite nor move the level meter.
    if (event->role != NoteRoleMelody && event->role != NoteRoleTrackMelody) return;
    // Pitch and time are both passed, as the same pitch can occur many times in a song.
    if (noteManager) noteManager->hitSpriteByNote(event->note, event->time, nullptr, 0);
    if (levelMeter) levelMeter->fireNote(event->note, 0, event->velocity, true);
}

void PlayWorldScene::playEvent(int type, int a, int) {
    if (type == PlayerEventComplete) {
        // The end of a song is handled like a touch of the globe: the player pauses and the notes
        // are cleared. The random spin then leads to the next song once the globe reports
        // kEarthSettled.
        earthEvent(kEarthTouched, 0);
        if (globe) globe->randomSpin();
        return;
    }
    if (!noteManager) return;
    // The title appears 20 above the point where the notes start, so the two do not share one
    // spot.
    if (type == PlayerEventStart && currentSong)
        noteManager->displayInfoSprite(currentSong->title.c_str(), notePoint.x, notePoint.y + 20, kInfoMs);
    else if (type == PlayerEventHitDone)
        noteManager->fireSimpleNoteSpriteX(notePoint.x, notePoint.y, 0, 0, kTurningAngle);
    else if (type == PlayerEventBeat)
        noteManager->fireDrumNoteSprite(notePoint.x, notePoint.y, 0, 0, 0, a != 0);
}

// --- the globe and touches -----------------------------------------------------------------------

void PlayWorldScene::earthEvent(int event, int) {
    if (event == kEarthTouched) {
        // Pausing comes before the check for the note manager, so a touch silences the song even
        // when there are no sprites.
        player->pausePlay();
        if (!noteManager) return;
        noteManager->setGlobe(true);
        if (noteManager->getGlowSprite()) noteManager->getGlowSprite()->setOpacity(0);
        // The notes belong to the song just interrupted; settling picks a new one.
        noteManager->removeAllNote();
    } else if (event == kEarthSettled) {
        // Also placed before the check, so that the next song plays without a note manager too.
        selectSongRandom();
        if (!noteManager) return;
        noteManager->setGlobe(false);
        if (noteManager->getGlowSprite()) noteManager->getGlowSprite()->setOpacity(0);
    }
}

void PlayWorldScene::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    if (!noteManager) return;
    for (stage::Touch* touch : touches) {
        stage::Vec2 at = touch->getLocation();
        // The touch itself identifies the hit sprite. With several fingers down, onTouchesEnded
        // can then hide the one whose finger was lifted.
        noteManager->displayHitSprite(touch, static_cast<int>(at.x), static_cast<int>(at.y), 0);
    }
}

void PlayWorldScene::onTouchesEnded(const std::vector<stage::Touch*>& touches) {
    if (!noteManager) return;
    for (stage::Touch* touch : touches) noteManager->hideHitSprite(touch);
}

void PlayWorldScene::onTouchesCancelled(const std::vector<stage::Touch*>& touches) {
    // A cancelled touch gets no ended call, so without this its hit sprite would stay on screen.
    onTouchesEnded(touches);
}

void PlayWorldScene::keyBackClicked() {
    // While a panel is open the key is ignored, so it cannot leave the screen from underneath the
    // panel.
    if (!isMenuShow()) playCommand(kBack, 0);
}

// --- panels and commands -----------------------------------------------------------------------

bool PlayWorldScene::isMenuShow() const {
    // The three pointers are the only record of what is open, so they must be null whenever no
    // panel is shown.
    return pauseMenu || achievementPanel || rankingPanel;
}

void PlayWorldScene::removeAllMenu() {
    // The cast gives the list a single element type, which the loop needs to deduce it. The panels
    // delete themselves after sliding out, so the pointers are nulled at once and isMenuShow
    // answers false while they are still moving.
    for (OverlayPanel* panel : {static_cast<OverlayPanel*>(pauseMenu), achievementPanel, rankingPanel})
        if (panel) panel->moveOutAnimationAndDelete(1);
    pauseMenu = nullptr;
    achievementPanel = rankingPanel = nullptr;
}

template <class Panel>
Panel* PlayWorldScene::showOverlay(Panel* panel) {
    // This nulls all three slots, so callers store the result only after the call returns. With a
    // null panel the old ones still go and the caller's slot ends up null.
    removeAllMenu();
    if (!panel) return nullptr;
    addChild(panel, kOverlayZ);
    panel->moveInAnimation(-1);
    return panel;
}

void PlayWorldScene::pausePlayMenu() {
    PauseMenu* menu = PauseMenu::create(static_cast<int>(window.width), static_cast<int>(window.height));
    // There is no current song if no album or song could be found, hence the test.
    if (menu) menu->setTitle(currentSong ? currentSong->title.c_str() : "");
    pauseMenu = showOverlay(menu);
}

void PlayWorldScene::showAchievement() {
    achievementPanel = showOverlay(
        AchievementLayer::create(static_cast<int>(window.width), static_cast<int>(window.height)));
}

void PlayWorldScene::showRanking() {
    rankingPanel = showOverlay(RankingScene::create(stage::Color4B{0, 0, 0, 200}));
}

void PlayWorldScene::updateSubLayerUI() {
    // Only showAchievement fills this slot.
    if (achievementPanel) static_cast<AchievementLayer*>(achievementPanel)->updateUI();
}

void PlayWorldScene::playCurrentSong() {
    if (!currentSong) return;
    // Only the full game is held back by the lock. startPlay does not check it, so a locked song
    // can still be heard as a demonstration.
    if (currentSong->lock == kLockOpen) {
        AppContext::sharedContext()->playSong(currentSong);
        return;
    }
    MyMessageBox* box = MyMessageBox::create(1, false);
    box->setMessage(AppContext::LOCALIZE_STRING("Level_too_low_to_play", "This Song is Locked"));
    box->setButton(0, AppContext::LOCALIZE_STRING("OK", "OK"), kOkOnly);
    box->setBackKey(true, -1);
    box->show(this, false);
}

void PlayWorldScene::playCommand(int command, int) {
    AppContext* context = AppContext::sharedContext();
    player = context->sharePianoPlayer();
    switch (command) {
        case kBrowser:
            // The album index is used here, not a song's; it is -1 until a first album has been
            // picked.
            context->selectedSongIndex = albumIndex;
            SceneManager::startSongOnline(3, albumIndex, true);
            break;
        case kResume:
            // The one command that both closes the panels and sets the player going again;
            // kClosePanel and kPanelBack only close them.
            removeAllMenu();
            player->startPlay(true);
            break;
        case kBack:
            if (context->cameFromMenu)
                SceneManager::startMenu(1);
            else
                SceneManager::startPianoGameMode(1, false);
            break;
        case kPause:
            // A second kPause acts as resume. The nested call goes one level deep, as kResume does
            // not come back here.
            if (pauseMenu) return playCommand(kResume, 0);
            player->pausePlay();
            pausePlayMenu();
            break;
        case kPlayThis:
            playCurrentSong();
            break;
        case kSkipPrelude:
            player->skipPrelude(true);
            break;
        case kAchievement:
            showAchievement();
            break;
        case kRanking:
        case kRankingToo:
            showRanking();
            break;
        case kClosePanel:
        case kPanelBack:
            removeAllMenu();
            break;
        case kNameSet:
            updateSubLayerUI();
            break;
        case kRebuildGlobe:
            // The player is left alone, so a song goes on playing while the globe is replaced.
            buildWorldEarth3DLayer();
            break;
        default:
            break;
    }
}
