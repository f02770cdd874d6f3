// The free-play scene.
#include "PlaySceneSolo2.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MatchPacket.h"
#include "MidiEvent.h"
#include "MyButton.h"
#include "MyGameCenter.h"
#include "PianoPlayer.h"
#include "PlayerPanel.h"
#include "notes/NoteSpriteManager.h"
#include "stage/Scene.h"

namespace {

// Runs free play: the user plays a keyboard alongside the shared player, and notes are exchanged
// with a peer through the game center bridge. The scene is created, laid out and only then
// started, so the keyboard exists before the song begins. Local key presses go through the base
// class first and are then sent out, while the peer's notes arrive in the onPlay callbacks and
// sound on the same player. The duel panel is optional, so its users check it for null.
constexpr int kDrumKit = 128;
constexpr stage::Color3B kButtonColour{255, 255, 128};

}  // namespace

stage::Scene* PlaySceneSolo2::scene() {
    stage::Scene* scene = stage::Scene::create();
    PlaySceneSolo2* layer = create();
    // A failed init still yields a scene, only an empty one.
    if (!layer) return scene;
    scene->addChild(layer);
    layer->makeLayout();
    layer->startPlay();
    return scene;
}

PlaySceneSolo2* PlaySceneSolo2::create() {
    return stage::createAutoreleased<PlaySceneSolo2>();
}

bool PlaySceneSolo2::init() {
    if (!PlaySceneSoloBase::init()) return false;
    gameCenter = AppContext::sharedContext()->sharedGameCenter();
    gameCenter->setDelegate(this);
    return true;
}

PlaySceneSolo2::~PlaySceneSolo2() {
    // The bridge is shared and would otherwise keep a pointer to a destroyed scene. The check
    // covers an init that failed before the bridge was fetched.
    if (gameCenter) gameCenter->removeDelegate(this);
}

void PlaySceneSolo2::makeLayout() {
    AppContext* context = AppContext::sharedContext();
    layoutNoteArea();
    const stage::Rect& back = ui->backKeyRect;
    float y = winHeight - back.origin.y;
    // With a window 1000 wide and a back key at x 40, 60 wide, leftOf receives 1000 - 40 + 90 =
    // 1050. Applying leftOf again to x1 places the record button next in the row.
    float x1 =
        leftOf(static_cast<float>(static_cast<int>(winWidth - back.origin.x + 1.5f * back.size.width)));
    recordingsButton = addButton("playlist.png", stage::Vec2(x1, y), 90);
    recordButton = addButton("solo_record.png", stage::Vec2(leftOf(x1), y), 48);
    layoutKeyboard();
    if (gameCenter->isSupportMultiPlayer()) {
        duelPanel = PlayerPanel::create(1);
        if (duelPanel) {
            float s = ui->uiScale;
            // With a window 600 high, a back key 60 high, scale 1 and a panel 100 high, y is 600 -
            // 190 = 410.
            duelPanel->setPosition(
                0, winHeight - (back.size.height + 30 * s + duelPanel->getContentSize().height));
            duelPanel->setPlayer(0, "ME", context->getInstrument());
            duelPanel->setPlayer(1, "GRUMBLO", 0);
            addChild(duelPanel, kButtonZ);
        }
    }
    showInstrumentButton();
    if (!context->currentSong) playCommand(99, 0);
}

void PlaySceneSolo2::startPlay() {
    // Set before the song is loaded and begun, so that the player's callbacks reach this scene
    // from the start. selectInstrument also comes through here when it reloads.
    player->delegate = this;
    loadSong();
    beginSong();
}

stage::Rect PlaySceneSolo2::currentKeyboardRect() const {
    return keyboardRectFor(AppContext::sharedContext()->getInstrument(), winWidth, winHeight, ui->uiScale);
}

stage::Vec2 PlaySceneSolo2::recordPanelOrigin(const stage::Vec2& at) const {
    const stage::Rect& back = ui->backKeyRect;
    // Turns a centre into a corner by taking off half a back key each way: (100, 550) with a 60 by
    // 60 key gives (70, 520).
    return stage::Vec2(at.x - back.size.width / 2, at.y - back.size.height / 2);
}

const char* PlaySceneSolo2::saveBoxCancelText() const {
    return AppContext::LOCALIZE_STRING("Cancel", "Cancel");
}

// --- instruments --------------------------------------------------------------------------------

void PlaySceneSolo2::showInstrumentButton() {
    const char* icon = AppContext::getInstrumentIcon(AppContext::sharedContext()->getInstrument());
    const stage::Rect& back = ui->backKeyRect;
    instrumentButton = MyButton::create();
    stage::Rect size(0, 0, back.size.width, back.size.height);
    instrumentButton->setButton("", 10, size, icon, icon, kButtonColour, true, false);
    instrumentButton->setPosition(winWidth - back.origin.x, winHeight - 2.8f * back.origin.y);
    // A press sends command 99, which playCommand answers by opening the picker; closing the
    // picker updates this button's icon.
    instrumentButton->command = 99;
    addChild(instrumentButton, kButtonZ);
}

void PlaySceneSolo2::selectInstrument(int id) {
    rememberPickerPlace();
    AppContext* context = AppContext::sharedContext();
    int current = context->getInstrument();
    // The song is parsed in drum mode only for the drum kit, so switching to or from it parses anew.
    bool reload =
        id != current && (id == kDrumKit || current == kDrumKit) && player->playMode == PlayModePlayback;
    // Must precede the reload and the keyboard rebuild, as both depend on the instrument held in
    // the context.
    context->setInstrument(id);
    player->adjustBaseNoteByInstrument();
    if (reload) {
        // Saved before startPlay begins the song again; the seek below then returns to this
        // position, after the notes on screen have been removed.
        int time = player->playTime;
        startPlay();
        noteManager->removeAllNote();
        player->seekToTime(time);
    }
    // Needed even without a reload, because currentKeyboardRect depends on the instrument.
    buildKeyboard();
    showKeyboard(true);
}

void PlaySceneSolo2::playCommand(int command, int param) {
    switch (command) {
        case 98:
            selectInstrument(param);
            break;
        case 99:
        case 100:
            showInstrumentList(command == 99);
            break;
        default:
            PlaySceneSoloBase::playCommand(command, param);
            break;
    }
}

// --- keyboard and duel -------------------------------------------------------------------------------

void PlaySceneSolo2::playbackKeyPressed(const MidiEvent& event) {
    // The note lives on the stack, so the pointer handed to the bridge is valid only during the
    // call.
    SingleNote single{event.note, event.velocity, AppContext::sharedContext()->getInstrument(),
                      event.duration};
    gameCenter->sendPlaySingleNote(&single);
}

void PlaySceneSolo2::pianoKeyDown(int note) {
    PlaySceneSoloBase::pianoKeyDown(note);
    int instrument = AppContext::sharedContext()->getInstrument();
    // Live presses go out at a fixed velocity of 255, whereas playback notes keep the velocity and
    // duration of their event.
    SingleNote single{note, 255, instrument, keyNoteLength()};
    gameCenter->sendPlaySingleNote(&single);
    if (duelPanel) duelPanel->playNoteStart(0, instrument);
}

void PlaySceneSolo2::pianoKeyUp(int note) {
    PlaySceneSoloBase::pianoKeyUp(note);
    // Command 100 carries the instrument but no note number, which is why the receiving side in
    // onPlayCommand stops all notes rather than one.
    gameCenter->sendCommand(100, AppContext::sharedContext()->getInstrument(), 0);
}

void PlaySceneSolo2::onPlaySingleNote(SingleNote* note) {
    if (!note) return;
    // Uses the instrument sent with the note, so the peer can sound different from the local
    // choice. Slot 1 of the duel panel is the peer, slot 0 the local player.
    player->playNote(note->note, note->instrument, note->velocity, note->duration, true);
    if (duelPanel) duelPanel->playNoteStart(1, note->instrument);
}

void PlaySceneSolo2::onPlayCommand(int command, int arg2, int arg3) {
    (void)arg2, (void)arg3;
    if (command != 100) return;
    player->stopAllNote(500, 0, 0);
    if (duelPanel) duelPanel->playNoteEnd(1, 0);
}

void PlaySceneSolo2::onMatchStarted() {
    if (duelPanel) duelPanel->setVisible(true);
}

void PlaySceneSolo2::onMatchEnded() {
    // Only hidden, not removed, so onMatchStarted can show the same panel for another match.
    if (duelPanel) duelPanel->setVisible(false);
}
