// The earlier free-play scene.
#include "PlaySceneSolo.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "PianoPlayer.h"
#include "stage/Scene.h"

namespace {

// Brings a free-play layer up in a fixed order: it is attached to the scene, laid out, and only
// then started. The top row is placed leftwards, with x handed from button to button, so the drum
// switch shifts the others when it is there. Saving and stopping a take are handled here, and
// other commands go to the base class.
constexpr int kDrumKit = 128;

}  // namespace

stage::Scene* PlaySceneSolo::scene() {
    stage::Scene* scene = stage::Scene::create();
    PlaySceneSolo* layer = create();
    // A failed layer still yields a scene, only an empty one.
    if (!layer) return scene;
    scene->addChild(layer);
    layer->makeLayout();
    layer->startPlay();
    return scene;
}

PlaySceneSolo* PlaySceneSolo::create() {
    return stage::createAutoreleased<PlaySceneSolo>();
}

void PlaySceneSolo::makeLayout() {
    layoutNoteArea();
    const stage::Rect& back = ui->backKeyRect;
    float y = winHeight - back.origin.y;
    // A starting point, not a button's place: window width 1000 and a back key at 50, 60 wide,
    // give 1000 - 50 + 90 = 1040, and the first button goes to leftOf(1040).
    float x0 = static_cast<float>(static_cast<int>(winWidth - back.origin.x + 1.5f * back.size.width));
    if (AppContext::sharedContext()->getInstrument() == kDrumKit) {
        x0 = leftOf(x0);
        drumButton = addButton("drum128_bass1.png", stage::Vec2(x0, y), 15);
    }
    float xr = leftOf(x0);
    recordButton = addButton("solo_record.png", stage::Vec2(xr, y), 48);
    recordingsButton = addButton("playlist.png", stage::Vec2(leftOf(xr), y), 90);
    layoutKeyboard();
}

void PlaySceneSolo::startPlay() {
    loadSong();
    player->delegate = this;
    beginSong();
}

stage::Rect PlaySceneSolo::currentKeyboardRect() const {
    return keyboardRectFor(AppContext::sharedContext()->getInstrument(), winWidth, winHeight, ui->uiScale,
                           true);
}

stage::Vec2 PlaySceneSolo::recordPanelOrigin(const stage::Vec2& recordButtonAt) const {
    return recordButtonAt;
}

const char* PlaySceneSolo::saveBoxCancelText() const {
    return AppContext::LOCALIZE_STRING("CANCEL", "CANCEL");
}

void PlaySceneSolo::playCommand(int command, int param) {
    switch (command) {
        case 50:
            stopTake();
            // The take is stopped before 52 is sent, which has no case here and so reaches the
            // base class.
            playCommand(52, 0);
            break;
        case 51:
            stopTake();
            break;
        default:
            PlaySceneSoloBase::playCommand(command, param);
            break;
    }
}
