// The flute showcase: the flute-hole keyboard, its layout switch and its ripples.
#include "FluteShowcase.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "ShowcaseScene.h"
#include "notes/FluteKeyboard.h"
#include "notes/HitSpriteBase.h"
#include "stage/LayerColor.h"

namespace {

constexpr int kFlute = 131;   // instrument id of the flute
constexpr int kRippleZ = 20;  // above the holes

}  // namespace

stage::Scene* FluteShowcase::createScene(const std::string& args, std::string& error) {
    return makeShowcaseScene<FluteShowcase>(args, error, "flute");
}

FluteShowcase* FluteShowcase::create() {
    return stage::createAutoreleased<FluteShowcase>();
}

bool FluteShowcase::init() {
    if (!Layer::init()) return false;
    addChild(stage::LayerColor::create(stage::Color4B{24, 24, 40, 255}), -1);
    AppContext* context = AppContext::sharedContext();
    context->setInstrument(kFlute);
    const AppUIDefinition& metrics = *context->sharedAppUIDef();
    const float w = static_cast<float>(metrics.screenWidth), h = static_cast<float>(metrics.screenHeight);
    // Rows at 0.45 h +- 0.12 h; the second layout mirrors the lower row about 0.45 h + 0.24 h.
    const int rowY = static_cast<int>(0.12f * h);
    flute = FluteKeyboard::create();
    flute->setPosition(0, 0.45f * h);
    // These coordinates are relative to the keyboard's own position at 0.45 h, which is why the
    // row's y is only rowY.
    flute->setKeyboardRectEx(stage::Rect(w / 2, rowY, w, static_cast<int>(0.09f * w)),
                             stage::Vec2(0, 2.0f * rowY), 8, 84);
    flute->setDelegate(this);
    addChild(flute, 1);
    centre = stage::Vec2(w / 2, 0);
    // The same call the button makes later, so the layout seen at the start is already the result
    // of one switch.
    flute->switchLayoutEx(centre);
    const int size = static_cast<int>(48 * metrics.uiScale);
    MyButton* button = MyButton::create();
    button->setTarget(this);
    // playCommand compares against this number and ignores others, so the two must stay the same.
    button->command = kSwitchCommand;
    stage::Rect rect(0, 0, size, size);
    button->setButton("<>", static_cast<int>(20 * metrics.uiScale), rect, "ball_yellow128.png",
                      "ball_red128.png", metrics.buttonTextColour, false, false);
    button->setPosition(stage::Vec2(w - size, h - size));
    addChild(button, 2);
    // Without this update() is not called, and the ripples would neither be stepped nor dropped
    // from the map.
    scheduleUpdate();
    return true;
}

void FluteShowcase::playCommand(int command, int) {
    if (command != kSwitchCommand) return;
    flute->switchLayoutEx(centre);
    say("switch");
}

void FluteShowcase::pianoKeyDown(int note) {
    ShowcaseVoice::pianoKeyDown(note);
    HitSpriteBase* ripple = HitSpriteBase::createHitSprite(1);
    // The voice has already handled the press, so a missing ripple costs only the picture.
    if (!ripple) return;
    ripple->resetSprite();
    ripple->hitSprite();
    ripple->setPosition(flute->getKeyPositionByNote(note));
    // The ripple becomes a child of the flute, so its position is read in the flute's coordinates,
    // and the flute holds it besides the map.
    flute->addChild(ripple, kRippleZ);
    ripples[note] = ripple;
}

void FluteShowcase::pianoKeyUp(int note) {
    ShowcaseVoice::pianoKeyUp(note);
    auto found = ripples.find(note);
    // Only starts the ending. The entry stays in the map so that update() can go on stepping the
    // ripple until it leaves its parent.
    if (found != ripples.end()) found->second->hitSpriteEnd();
}

void FluteShowcase::update(float dt) {
    for (auto it = ripples.begin(); it != ripples.end();) {
        it->second->updateDeltaTime(dt);
        // Having no parent is the sign that a ripple has finished. The map's reference keeps it
        // alive through the step, so it can still be asked for its parent afterwards. erase
        // returns the following iterator, which is why the loop header has no increment.
        it = it->second->getParent() ? std::next(it) : ripples.erase(it);
    }
}
