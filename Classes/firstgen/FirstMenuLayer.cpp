// What the two earlier start menus share: top strip, title or logo, button styles, sparks.
#include "FirstMenuLayer.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MidiEvent.h"
#include "MyButton.h"
#include "MySpriteEx.h"
#include "NoteRole.h"
#include "PianoPlayerDelegate.h"
#include "notes/EqVisualizerSprite.h"
#include "stage/Application.h"
#include "stage/Director.h"

namespace {

// Supplies the parts an earlier start menu is assembled from, and feeds its level meter. A menu
// calls addTopStrip and uses the returned height for its layout, then adds a title or logo and
// buttons whose commands come back to the menu itself. Player callbacks go on to DemoMenuLayer as
// well, with melody notes also reaching the meter and finished hits counted as sparks. The meter
// exists only if addTopStrip was asked for it, so both users of it check for null.
constexpr stage::Color3B kSecondTextColour{128, 255, 255};

float toFloat(int value) {
    return static_cast<float>(value);
}

}  // namespace

void FirstMenuLayer::update(float dt) {
    DemoMenuLayer::update(dt);
    // Seconds become milliseconds: a frame of 0.016 advances the meter by 16.
    if (levelMeter) levelMeter->updateDeltaTime(dt * 1000.0);
}

void FirstMenuLayer::playNoteNotify(MidiEvent* event) {
    DemoMenuLayer::playNoteNotify(event);
    // Both melody roles light the meter; accompaniment stops at the base class. The event is read
    // without a check, so callers must pass a real one.
    bool melody = event->role == NoteRoleMelody || event->role == NoteRoleTrackMelody;
    if (melody && levelMeter) levelMeter->fireNote(event->note, 0, event->velocity, true);
}

void FirstMenuLayer::playEvent(int type, int a, int b) {
    if (type == PlayerEventHitDone) ++sparkCount;
    DemoMenuLayer::playEvent(type, a, b);
}

const char* FirstMenuLayer::logoPicture() {
    int language = AppContext::sharedContext()->language;
    // Languages 1 and 2 are settled before the platform is looked at. For the others Android has
    // its own picture, and a missing application object falls through to the English one.
    if (language == 1) return "applogo.png";
    if (language == 2) return "applogo_t.png";
    stage::Application* app = stage::Application::shared();
    bool android = app && app->getTargetPlatform() == stage::TargetPlatform::Android;
    return android ? "app_logo_melvarin.png" : "applogo_en.png";
}

int FirstMenuLayer::addTopStrip(bool meter, float meterShare) {
    stage::Size window = stage::Director::shared()->getWinSize();
    int quarter = static_cast<int>(window.height / 4);
    if (meter) {
        int height = static_cast<int>(toFloat(quarter) * meterShare);
        levelMeter = EqVisualizerSprite::create(1);
        if (levelMeter) {
            levelMeter->setDisplayRect(stage::Rect(window.width / 2, toFloat(height) / 2 + 2,
                                                   window.width * 9 / 10, toFloat(height)));
            addChild(levelMeter);
        }
        return height;
    }
    if (MySpriteEx* keyboard = MySpriteEx::create("pianokeyboard_3d.png")) {
        keyboard->setSize(static_cast<int>(window.width), quarter);
        keyboard->setPosition(window.width / 2, toFloat(quarter) / 2);
        keyboard->setColor({128, 255, 255});
        keyboard->setOpacity(180);
        addChild(keyboard);
    }
    return quarter;
}

void FirstMenuLayer::addFluteTitle(int unit, const stage::Vec2& point, int z) {
    // The Chinese title is text drawn by a button that gets no command or target here, so it
    // serves as a label that can slide in. The early return keeps the reed and star pictures out
    // of this edition.
    if (isChinese()) {
        MyButton* title = MyButton::create();
        title->setButtonFont("title_big.fnt");
        stage::Rect rect(0, 0, toFloat(5 * unit), toFloat(2 * unit));
        title->setButton("芬维斯", static_cast<int>(toFloat(unit) * 0.4f), rect, nullptr, nullptr,
                         {255, 255, 255}, false, false);
        title->setPosition(point);
        addChild(title, z);
        title->moveInAnimation(-1);
        return;
    }
    if (MySpriteEx* reed = MySpriteEx::create("fenwis_reed.png")) {
        reed->fitToHeight(static_cast<int>(toFloat(unit) * 0.8f));
        reed->setPosition(point);
        addChild(reed, z);
    }
    if (MySpriteEx* star = MySpriteEx::create("red_star32.png")) {
        star->fitToHeight(static_cast<int>(toFloat(unit) * 0.5f));
        star->setColor({255, 255, 128});
        star->setRotation(45);
        // Offsets scale with the unit: at 50 the star sits 165 right of the point and 10 above it.
        star->setPosition(point + stage::Vec2(toFloat(unit) * 3.3f, toFloat(unit) * 0.2f));
        addChild(star, z);
    }
}

void FirstMenuLayer::addLogo(int unit, const stage::Vec2& point, int z) {
    MySpriteEx* logo = MySpriteEx::create(logoPicture());
    if (!logo) return;
    // At a unit of 50 the logo is 125 high and its position lies 20 above the point.
    logo->fitToHeight(static_cast<int>(toFloat(unit) * 2.5f));
    logo->setPosition(point + stage::Vec2(0, toFloat(unit) / 2.5f));
    addChild(logo, z);
}

MyButton* FirstMenuLayer::addMainButton(const char* text, const char* chinese, int fontSize, int command,
                                        int param, const stage::Vec2& at, int z) {
    MyButton* button = MyButton::create();
    if (isChinese()) {
        button->setButtonFont("title.fnt");
        // The title font is set smaller than the TrueType text: a size of 30 becomes 24. The
        // Chinese text is used as given, without a lookup.
        fontSize = static_cast<int>(toFloat(fontSize) * 0.8f);
        text = chinese;
    } else {
        button->useTrueType = true;
        // The English text is both the lookup key and the fallback, so rewording it also changes
        // the key.
        text = AppContext::LOCALIZE_STRING(text, text);
    }
    stage::Rect rect(0, 0, toFloat(metrics->startMenuItemWidth), toFloat(metrics->startMenuItemHeight));
    button->setButton(text, fontSize, rect, nullptr, nullptr, metrics->menuTextColour, true, false);
    button->command = command;
    button->param = param;
    button->setTarget(this);
    button->setPosition(at);
    addChild(button, z);
    return button;
}

MyButton* FirstMenuLayer::addSmallButton(const char* text, int command, const stage::Vec2& at, int z) {
    MyButton* button = MyButton::create();
    button->useTrueType = true;
    // Only the width shrinks, to 0.7 of a main button; the height stays the same so both kinds
    // line up in rows. There is no separate Chinese branch: every language goes through the lookup
    // and TrueType, and param keeps its default.
    stage::Rect rect(0, 0, toFloat(metrics->startMenuItemWidth) * 0.7f,
                     toFloat(metrics->startMenuItemHeight));
    int fontSize = static_cast<int>(toFloat(metrics->startMenuFontSmall) * 0.8f);
    button->setButton(AppContext::LOCALIZE_STRING(text, text), fontSize, rect, nullptr, nullptr,
                      kSecondTextColour, true, false);
    button->command = command;
    button->setTarget(this);
    button->setPosition(at);
    addChild(button, z);
    return button;
}
