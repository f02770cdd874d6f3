// The instrument demonstration screen.
#include "InstrumentDemoLayer.h"

#include <string>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MidiEvent.h"
#include "MyButton.h"
#include "MySpriteEx.h"
#include "PianoPlayer.h"
#include "SceneManager.h"
#include "notes/NoteSpriteManager.h"
#include "play/InstrumentListLayer.h"
#include "play/PlayLog.h"
#include "stage/Director.h"
#include "stage/Scene.h"

namespace {

// Lets the user pick an instrument and hear it in a demonstration song while the notes move as
// sprites. The scene is built in the order create, makeLayout, startPlay, which leaves the shared
// player paused. A pick arrives as a command, stores the instrument in the shared context and
// starts its song; from then on the player's callbacks add and hit sprites, and update moves them
// by the player's clock. The player and the command target are shared with other screens, so the
// destructor gives them up.
constexpr stage::Color3B kCaption{255, 255, 128};

}  // namespace

stage::Scene* InstrumentDemoLayer::scene() {
    stage::Scene* scene = stage::Scene::create();
    InstrumentDemoLayer* layer = create();
    // A layer that failed to initialise still yields a scene, only an empty one.
    if (!layer) return scene;
    scene->addChild(layer);
    layer->makeLayout();
    layer->startPlay();
    return scene;
}

InstrumentDemoLayer* InstrumentDemoLayer::create() {
    return stage::createAutoreleased<InstrumentDemoLayer>();
}

bool InstrumentDemoLayer::init() {
    if (!LayerColor::init(stage::Color4B{0, 0, 0, 255})) return false;
    setContentSize(stage::Director::shared()->getWinSize());
    setKeypadEnabled(true);
    setTouchEnabled(true);
    AppContext* context = AppContext::sharedContext();
    ui = context->sharedAppUIDef();
    noteManager = NoteSpriteManager::create(false);
    if (!noteManager) return false;
    // The manager is not added as a child, so this reference keeps it alive until the destructor
    // releases it.
    noteManager->retain();
    noteManager->setLayer(this);
    stage::Size window = getContentSize();
    noteManager->setDisplayRect(
        stage::Rect(window.width / 2, window.height / 2, window.width, window.height));
    context->commandTarget = this;
    player = context->sharePianoPlayer();
    // The shared player may still hang under the previous screen, and a node can have only one
    // parent, so it is detached before being added here.
    player->removeFromParentAndCleanup(true);
    addChild(player);
    return true;
}

InstrumentDemoLayer::~InstrumentDemoLayer() {
    AppContext* context = AppContext::sharedContext();
    // The next screen may already have registered itself before this one is destroyed. Clearing
    // only our own entries, here and for the player's delegate, leaves its registration intact.
    if (context->commandTarget == this) context->commandTarget = nullptr;
    if (player && player->delegate == this) player->delegate = nullptr;
    if (noteManager) noteManager->release();
}

void InstrumentDemoLayer::makeLayout() {
    stage::Size window = getContentSize();
    float w = window.width, h = window.height, s = ui->uiScale;
    float cx = static_cast<float>(static_cast<int>(w / 2)), cy = static_cast<float>(static_cast<int>(h / 2));
    // Sizes derive from the height, so the panel keeps its shape on wide windows: 720 high gives a
    // panel 684 high and 786 wide.
    int ph = static_cast<int>(h * 0.95f), pw = static_cast<int>(ph * 1.15f);
    int bw = static_cast<int>(185 * 1.1 * s), bh = static_cast<int>(42 * s);
    // The base font size, also used as the spacing unit: at a scale of 1 it is 27, making the
    // title 35 and placing it 40.5 below the panel's top edge.
    int g = static_cast<int>(static_cast<int>(30 * s) * 0.9);
    if (MySpriteEx* panel = MySpriteEx::create("box_512x512.png")) {
        panel->setSize(pw, ph);
        panel->setOpacity(180);
        panel->setPosition(cx, cy);
        addChild(panel);
    }
    struct Caption {
        const char* text;  // shown text
        int fontSize;      // label size
        float y;           // centre height
        int command;       // sent on a tap, -1 inert
    } captions[] = {
        {AppContext::LOCALIZE_STRING("app_name", "Ostrel 2"), static_cast<int>(g * 1.3f),
         cy + ph / 2 - g * 1.5f, -1},
        {AppContext::LOCALIZE_STRING("Exit", "Exit"), g, cy - ph / 2 + g * 1.3f, 37},
    };
    for (const Caption& caption : captions) {
        MyButton* button = MyButton::create();
        button->useTrueType = true;
        stage::Rect rect(0, 0, static_cast<float>(bw), static_cast<float>(bh));
        button->setButton(caption.text, caption.fontSize, rect, nullptr, nullptr, kCaption, true, false);
        button->setPosition(cx, caption.y);
        // "Exit" sends 37, which returns through playCommand to keyBackClicked; the title carries
        // -1, which playCommand ignores.
        button->command = caption.command;
        button->setTarget(this);
        addChild(button, 5);
    }
    int side = static_cast<int>(h * 0.7f);
    // The icon sits slightly above the middle: at 720 high its side is 504 and its centre 360 +
    // 12.6, cut to 372.
    float iconY = static_cast<float>(static_cast<int>(h / 2 + (side / 2) * 0.05f));
    instrumentIcon =
        MySpriteEx::create(AppContext::getInstrumentIcon(AppContext::sharedContext()->getInstrument()));
    if (instrumentIcon) {
        instrumentIcon->setSize(side, side);
        instrumentIcon->setOpacity(120);
        instrumentIcon->setPosition(cx, iconY);
        addChild(instrumentIcon, 1);
    }
    float listWidth = static_cast<float>(static_cast<int>(h * 1.05f));
    // For that icon the list is about 97 high and starts at the icon's lower edge, 372 - 252 =
    // 120, so it covers the lower part of the picture. Its z of 10 keeps it in front.
    stage::Size listSize(listWidth, side * 0.175f * 1.1f);
    AppContext* context = AppContext::sharedContext();
    instrumentList = InstrumentListLayer::create(listSize, {(w - listWidth) / 2, iconY - side / 2}, false, 0);
    if (!instrumentList) return;
    instrumentList->setListSelectedIndex(context->instrumentListIndex);
    instrumentList->setDelegate(this);
    // selectInstrument saves this offset, so a later visit opens the list where the last pick left
    // it.
    instrumentList->setListContentOffset(context->instrumentListOffset);
    instrumentList->setTouchEnabled(true);
    addChild(instrumentList, 10);
}

void InstrumentDemoLayer::startPlay() {
    player->delegate = this;
    player->setAutoPlay(PlayModeDemo);
    // The player may still hold the last screen's song: it stays paused, and silent, until a pick.
    player->pausePlay();
    scheduleUpdate();
}

// Instruments 131 and 132 share a song, and a number without a case of its own, such as 40, gets
// the default one.
DemoSong InstrumentDemoLayer::demoSongFor(int instrument) {
    switch (instrument) {
        case 0:
            return {"demo-piano.sht", 99};
        case 108:
            return {"huaxin-piano.sht", 0};
        case 131:
        case 132:
            return {"qizi.sht", 5};
        case 133:
            return {"demo-violin.sht", 99};
        case 135:
            return {"demo-ocarina.sht", 99};
        case 137:
            return {"Goinghome-all.mid", 6};
        default:
            return {"lvxiuzi.mid", 99};
    }
}

void InstrumentDemoLayer::selectInstrument(int instrument) {
    AppContext* context = AppContext::sharedContext();
    if (instrumentList) context->instrumentListOffset = instrumentList->getListContentOffset();
    // Must precede the icon and song steps, since both read the instrument back from the context
    // instead of taking it as an argument.
    context->setInstrument(instrument);
    player->adjustBaseNoteByInstrument();
    setCurrentInstrumentIcon();
    playDemoSong();
}

void InstrumentDemoLayer::playDemoSong() {
    DemoSong song = demoSongFor(AppContext::sharedContext()->getInstrument());
    // Sprites of the previous song would otherwise stay on screen among the new ones.
    noteManager->removeAllNote();
    // Replaces the demonstration mode set by startPlay, and is set before the song is loaded and
    // started.
    player->setAutoPlay(PlayModePreview);
    player->loadMusic(song.file, false, 0, song.melodyCode, false);
    player->startPlay(false);
    player->skipPrelude(false);
    PlayLog::write(std::string("demo ") + song.file + " " + std::to_string(song.melodyCode));
}

void InstrumentDemoLayer::setCurrentInstrumentIcon() {
    if (instrumentIcon)
        instrumentIcon->changePicture(
            AppContext::getInstrumentIcon(AppContext::sharedContext()->getInstrument()));
}

void InstrumentDemoLayer::update(float dt) {
    // The clock is handed over before the sprites move, so they are placed by this frame's song
    // time.
    noteManager->setPlayTickTime(static_cast<float>(player->playTime));
    noteManager->updateSprites(dt);
}

void InstrumentDemoLayer::playCommand(int command, int param) {
    // For 98 the parameter is the instrument number itself, not a row of the list.
    if (command == 98) selectInstrument(param);
    if (command == 37) keyBackClicked();
}

void InstrumentDemoLayer::playComingNoteNotify(MidiEvent* event) {
    if (event) noteManager->addNote(event);
}

void InstrumentDemoLayer::playNoteNotify(MidiEvent* event) {
    // Accompaniment notes hit nothing. Time is passed along with pitch because the same pitch can
    // be on screen more than once.
    if (event && (event->role == NoteRoleMelody || event->role == NoteRoleTrackMelody))
        noteManager->hitSpriteByNote(event->note, event->time, nullptr, 0);
}

void InstrumentDemoLayer::playComplete() {
    player->pausePlay();
}

void InstrumentDemoLayer::playEvent(int type, int a, int b) {
    (void)a, (void)b;
    // The player's completion reaches playComplete only through this event.
    if (type == PlayerEventComplete) playComplete();
}

void InstrumentDemoLayer::keyBackClicked() {
    SceneManager::startMenu(6);
}
