// The on-screen instrument: a touch layer holding the keys of one layout, the octave buttons, the
// key effect and the geometry queries the note sprites aim with.
#include "PianoKeyboard.h"

#include <cmath>
#include <cstdlib>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "PianoKey.h"
#include "PianoKeyDelegate.h"
#include "PianoPlayer.h"
#include "stage/LabelTTF.h"
#include "stage/SpriteBatchNode.h"
#include "stage/SpriteFrameCache.h"
#include "stage/Touch.h"

namespace {

constexpr int kDrumKit = 128;          // instrument id of the drum kit
constexpr int kAccordion = 140;        // instrument id of the accordion
constexpr int kNoteBaseCommand = 102;  // a note-base button's command
constexpr int kWhiteZ = 9;             // z of white keys
constexpr int kBlackZ = 10;            // z of black keys, above the white ones
constexpr int kEffectZ = 12;           // z of the key effect
constexpr int kButtonZ = 15;           // z of the note-base buttons
constexpr int kLabelZ = 60;            // z of the note-name labels
constexpr int kShortEffectMs = 200;    // key effect of instruments that do not sustain
const char* const kNoteNames[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
const char* const kBaseTitles[PianoKeyboard::kNoteBaseButtons] = {"C2", "C3", "C4", "C5", "C6"};

// Black piano keys by pitch class.
bool isBlackNote(int note) {
    switch (((note % 12) + 12) % 12) {
        case 1:
        case 3:
        case 6:
        case 8:
        case 10:
            return true;
        default:
            return false;
    }
}

// Instruments whose key effect follows the finger along a string.
bool isStringEffect(int id) {
    return id == 46 || id == 108 || id == 133 || (id < 130 && id != 0 && id != kDrumKit);
}

// The ocarina-style instruments, whose effect is the clock.
bool isOcarinaStyle(int id) {
    return id == 132 || id == 135 || id == 138 || id == 139;
}

// Folds a drum note onto the kit's pads (General MIDI neighbours share a pad).
int foldDrumNote(int note) {
    switch (note) {
        case 40:
            return 38;
        case 41:
            return 43;
        case 45:
            return 47;
        case 48:
            return 50;
        case 52:
        case 57:
            return 49;
        default:
            return note;
    }
}

}  // namespace

PianoKeyboard* PianoKeyboard::create() {
    return stage::createAutoreleased<PianoKeyboard>();
}

PianoKeyboard::~PianoKeyboard() {
    if (keys)
        for (PianoKey* key : keys->items()) key->setDelegate(nullptr);
}

bool PianoKeyboard::init() {
    noteBase = 0;
    keyEffectsEnabled = true;
    noteBaseButtonsShown = false;
    if (!Layer::init()) return false;
    cellSprites = std::make_unique<stage::RefArray<stage::Node>>();
    uiDefinition = AppContext::sharedContext()->sharedAppUIDef();
    setTouchEnabled(true);
    stage::SpriteFrameCache::shared()->addSpriteFramesWithFile("keyboard.plist");
    if (stage::SpriteBatchNode* batch = stage::SpriteBatchNode::create("keyboard.png", 29)) addChild(batch);
    return true;
}

int PianoKeyboard::instrument() {
    return AppContext::sharedContext()->getInstrument();
}

// --- key set ------------------------------------------------------------------------

void PianoKeyboard::clearKeys() {
    keys = std::make_unique<stage::RefArray<PianoKey>>();
    // Cleanup, so that keys dropped mid fly-in are not kept alive by their actions.
    removeAllChildrenWithCleanup(true);
    keyEffect = nullptr;
    noteBaseButtons.fill(nullptr);
    playHead = nullptr;
    cellSprites->clear();
}

PianoKey* PianoKeyboard::addKey(int note, bool isBlack, const char* up, const char* down, bool useFrames,
                                int keyStyle, const stage::Rect& rect, int z) {
    const char* blackUp = up ? up : nullptr;
    const char* blackDown = down ? down : nullptr;
    PianoKey* key = PianoKey::create(rect, isBlack, up, down, blackUp, blackDown, useFrames, keyStyle);
    key->setNote(note);
    keys->add(key);
    addChild(key, z);
    return key;
}

void PianoKeyboard::countKeys() {
    whiteKeyCount = 0;
    for (PianoKey* key : keys->items())
        if (!key->isBlackKey()) ++whiteKeyCount;
    blackKeyCount = static_cast<int>(keys->count()) - whiteKeyCount;
}

void PianoKeyboard::finishLayout() {
    setDelegate(delegate);
    updateMaxMinNoteValue();
}

void PianoKeyboard::setKeyboardRectEx(const stage::Rect& rect, int whiteKeys, int centre) {
    resetKeyboard();
    layoutIndex = 0;
    keyboardRect = rect;
    centreNote = centre;
    clearKeys();
    const int half = whiteKeys / 2;
    int count = 0;
    int lowest = centre;
    for (int n = centre; n > 0 && count <= half; --n) {
        if (isBlackNote(n)) continue;
        ++count;
        lowest = n;
    }
    int highest = centre;
    for (int n = centre + 1; n <= 126 && count < 2 * half; ++n) {
        if (isBlackNote(n)) continue;
        ++count;
        highest = n;
    }
    for (int note = lowest; note <= highest; ++note) {
        const bool black = isBlackNote(note);
        addKey(note, black, nullptr, nullptr, true, 2, stage::Rect(), black ? kBlackZ : kWhiteZ);
        if (note % 12 == 0) addLabel(note, 0, 0, stage::Rect(0, 0, 30, 30));
    }
    countKeys();
    updateMaxMinNoteValue();
}

void PianoKeyboard::setKeyboardRectEx(const stage::Rect& rect) {
    keyboardRect = rect;
}

void PianoKeyboard::setDelegate(PianoKeyDelegate* receiver) {
    delegate = receiver;
    if (keys)
        for (PianoKey* key : keys->items()) key->setDelegate(receiver);
}

void PianoKeyboard::resetKeyboard() {
    noteBaseButtonsShown = false;
    scrolling.built = false;
    keyEffectsEnabled = true;
    noteBaseIndicateOnly = false;
}

void PianoKeyboard::updateMaxMinNoteValue() {
    minNote = 1000;
    maxNote = 0;
    if (!keys) return;
    for (PianoKey* key : keys->items()) {
        minNote = std::min(minNote, key->getNote());
        maxNote = std::max(maxNote, key->getNote());
    }
}

// --- touches --------------------------------------------------------------------------

PianoKey* PianoKeyboard::findKeyAt(const stage::Vec2& point, KeyState state) const {
    if (!keys) return nullptr;
    for (bool black : {true, false}) {
        for (PianoKey* key : keys->items()) {
            if (key->isBlackKey() != black || !key->isHitSpriteByRect(point)) continue;
            if (state == KeyState::up && key->isPressed()) continue;
            if (state == KeyState::down && !key->isPressed()) continue;
            return key;
        }
    }
    return nullptr;
}

void PianoKeyboard::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    for (stage::Touch* touch : touches) {
        const stage::Vec2 at = convertToNodeSpace(touch->getLocation());
        pressKeyByPoint(at, 0);
        if (instrument() == kDrumKit) addDrumByPosition(at.x, at.y, 0);
    }
}

void PianoKeyboard::onTouchesMoved(const std::vector<stage::Touch*>& touches) {
    for (stage::Touch* touch : touches) {
        const stage::Vec2 at = convertToNodeSpace(touch->getLocation());
        const stage::Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
        if (findKeyAt(at, KeyState::any) == findKeyAt(before, KeyState::any)) continue;
        releaseKeyByPoint(before);
        pressKeyByPoint(at, 0);
    }
}

void PianoKeyboard::onTouchesEnded(const std::vector<stage::Touch*>& touches) {
    for (stage::Touch* touch : touches) releaseKeyByPoint(convertToNodeSpace(touch->getPreviousLocation()));
}

void PianoKeyboard::onTouchesCancelled(const std::vector<stage::Touch*>& touches) {
    onTouchesEnded(touches);
}

int PianoKeyboard::pressKeyByPoint(const stage::Vec2& point, int holdMs) {
    PianoKey* key = findKeyAt(point, KeyState::up);
    if (!key) return 0;
    fireKeyEffect(holdMs, key, point);
    const int note = key->getNoteByPoint(point);
    key->displayKeyPress(true, true, holdMs, note);
    return note;
}

void PianoKeyboard::releaseKeyByPoint(const stage::Vec2& point) {
    PianoKey* key = findKeyAt(point, KeyState::down);
    if (!key) return;
    endKeyEffect();
    key->displayKeyPress(false, true, 0, 0);
}

// --- song-driven presses ----------------------------------------------------------------

void PianoKeyboard::pressKeyByNote(int note, int tag, int holdMs) {
    adjustNoteBaseByNote(note);
    if (!keys) return;
    for (PianoKey* key : keys->items()) {
        if (!key->isIncludeNote(note)) continue;
        key->setPressTag(tag);
        if (key->isPressed()) key->displayKeyPress(false, false, 0, 0);
        fireKeyEffect(holdMs, key, key->getNotePosition(note));
        key->displayKeyPress(true, false, holdMs, note);
        return;
    }
}

void PianoKeyboard::releaseKeyByNote(int note, int tag) {
    if (!keys) return;
    // The same match as the press: a string pressed for a fret note is found by that note.
    for (PianoKey* key : keys->items()) {
        if (!key->isIncludeNote(note) || !key->isPressed() || key->getPressTag() != tag) continue;
        key->displayKeyPress(false, false, 0, 0);
        break;
    }
    endKeyEffect();
}

void PianoKeyboard::pressKeyDown(int note) {
    if (!keys) return;
    for (PianoKey* key : keys->items()) key->displayKeyPress(key->getNote() == note, true, 0, 0);
}

void PianoKeyboard::releaseAllKeys() {
    if (!keys) return;
    for (PianoKey* key : keys->items()) key->displayKeyPress(false, true, 0, 0);
}

// --- key effect ---------------------------------------------------------------------------

void PianoKeyboard::fireKeyEffect(int durationMs, PianoKey* key, const stage::Vec2& point) {
    if (!keyEffectsEnabled) return;
    const int id = instrument();
    if (id == 0 || id == kDrumKit) return;
    const int duration = AppContext::isFluteStyle(id) ? durationMs : kShortEffectMs;
    int diameter = static_cast<int>(45 * uiDefinition->uiScale);
    stage::Vec2 at = key->getKeyPosition();
    int kind = 1;
    if (isOcarinaStyle(id)) {
        kind = 4;
    } else if (id == kAccordion) {
        diameter = key->getActualWidth();
        at.y += key->getActualHeightF() / 2;
    } else if (isStringEffect(id)) {
        kind = 2;
        if (key->getKeyStyle() == 1)
            at.y = point.y;
        else
            at.x = point.x;
    }
    lightKeyEffect(diameter, kind, duration, at);
}

void PianoKeyboard::lightKeyEffect(int diameter, int kind, int durationMs, const stage::Vec2& at) {
    (void)diameter;
    (void)kind;
    (void)durationMs;
    (void)at;
}

void PianoKeyboard::endKeyEffect() {
    keyEffect = nullptr;
}

// --- octave shift ----------------------------------------------------------------------------

void PianoKeyboard::setNoteBase(int base) {
    noteBase = base;
    if (!keys) return;
    for (PianoKey* key : keys->items()) key->setNoteBase(base);
}

MyButton* PianoKeyboard::getNoteBaseButton(int index) const {
    return index >= 0 && index < kNoteBaseButtons ? noteBaseButtons[index] : nullptr;
}

stage::Vec2 PianoKeyboard::noteBaseButtonPlace(int index, int width, int height) const {
    const float s = uiDefinition->uiScale;
    const float cx = keyboardRect.origin.x, cy = keyboardRect.origin.y;
    const float w = keyboardRect.size.width, h = keyboardRect.size.height;
    const bool landscape = uiDefinition->isLandscapeMode();
    if (noteBaseIndicateOnly) {
        const int step = landscape ? height : width;
        return stage::Vec2(static_cast<int>(cx + w / 2 - 0.8f * width),
                           static_cast<int>(cy + h / 2 + 3 * height + 1.2f * step * (index - 1.5f)));
    }
    const int u = static_cast<int>(52 * s);
    const int id = instrument();
    if (id == 0 || id == kAccordion)
        return stage::Vec2(static_cast<int>(cx - w / 2 + 1.2f * (2 * u + index * u)),
                           static_cast<int>(cy + h / 2 + 2 * u));
    if (landscape)
        return stage::Vec2(static_cast<int>(cx - w / 2 + u),
                           static_cast<int>(cy - u + 1.2f * u * (index - 1.5f)));
    return stage::Vec2(static_cast<int>(cx + 1.2f * u * (index - 2)),
                       static_cast<int>(cy - h / 2 + 0.3f * u));
}

void PianoKeyboard::showNoteBaseButton() {
    noteBaseButtonsShown = true;
    const float s = uiDefinition->uiScale;
    int width = static_cast<int>(52 * s);
    int height = width;
    int font = static_cast<int>(20 * s);
    if (noteBaseIndicateOnly) {
        height = static_cast<int>(24 * s);
        if (!uiDefinition->isLandscapeMode()) width = height;
        font = static_cast<int>(15 * s);
    }
    for (int i = 0; i < kNoteBaseButtons; ++i) {
        if (noteBaseButtons[i]) noteBaseButtons[i]->removeFromParentAndCleanup(true);
        const char* picture = i - 2 == noteBase ? "ball_green128.png" : "ball_yellow128.png";
        MyButton* button = MyButton::create();
        button->setTarget(this);
        button->command = kNoteBaseCommand;
        button->param = i - 2;
        stage::Rect size(0, 0, width, height);
        button->setButton(kBaseTitles[i], font, size, picture, picture, uiDefinition->buttonTextColour, false,
                          false);
        button->setPosition(noteBaseButtonPlace(i, width, height));
        addChild(button, kButtonZ);
        noteBaseButtons[i] = button;
    }
    updateMaxMinNoteValue();
}

void PianoKeyboard::enableNoteBaseIndicateOnly(bool indicateOnly) {
    noteBaseIndicateOnly = indicateOnly;
    if (noteBaseButtonsShown) showNoteBaseButton();
}

void PianoKeyboard::adjustNoteBaseByNote(int note) {
    if (!noteBaseButtonsShown || note < 10) return;
    int lo = minNote, hi = maxNote;
    if (hi - lo > 12) {
        lo = (lo / 12 + 1) * 12;
        hi = (hi / 12) * 12 - 1;
    }
    // One note, or a range with no whole octave inside: no span to step by.
    if (hi - lo <= 0) return;
    int base = noteBase;
    if (note > hi) {
        base += (note - hi) / (hi - lo) + 1;
        if (base > 3) return;
    } else if (note < lo) {
        base += (note - lo) / (hi - lo) - 1;
        if (base < -2) return;
    } else {
        return;
    }
    setNoteBase(base);
    showNoteBaseButton();
}

bool PianoKeyboard::setNoteBaseAndRefreshButton(int base) {
    if (base < -2 || base > 2) return false;
    noteBase = base;
    showNoteBaseButton();
    return true;
}

void PianoKeyboard::playCommand(int command, int param) {
    if (command != kNoteBaseCommand || noteBaseIndicateOnly) return;
    setNoteBase(param);
    showNoteBaseButton();
}

// --- queries --------------------------------------------------------------------------------

stage::Vec2 PianoKeyboard::getNotePosition(int note) const {
    if (keys)
        for (PianoKey* key : keys->items())
            if (key->isIncludeNote(note)) return key->getNotePosition(note);
    return stage::Vec2();
}

stage::Vec2 PianoKeyboard::getNormalizeKeyCenterPosition(int note, bool exact) const {
    const int id = instrument();
    if (id == kDrumKit) return getNotePosition(convertToPlaybaleNote(note));
    const int offset = AppContext::sharedContext()->sharePianoPlayer()->noteOffset;
    const bool strings = id == 24 || id == 26 || id == 46 || id == 108 || id == 133;
    if (strings && !exact) return getNotePosition(note + offset);
    return getNotePosition((((note + offset) % 12) + 12) % 12 + noteBase * 12 + 72);
}

PianoKey* PianoKeyboard::getKeyByNote(int note) const {
    if (keys)
        for (PianoKey* key : keys->items())
            if (key->getNote() == note) return key;
    return nullptr;
}

stage::Rect PianoKeyboard::getKeyRectByNote(int note) const {
    PianoKey* key = getKeyByNote(note);
    return key ? stage::Rect(0, 0, key->getActualWidth(), key->getActualHeight()) : stage::Rect();
}

stage::Vec2 PianoKeyboard::getKeyCenterPosByNote(int note) const {
    PianoKey* key = getKeyByNote(note);
    return key ? key->getKeyCenterPoint() : stage::Vec2();
}

stage::Vec2 PianoKeyboard::getKeyPositionByNote(int note) const {
    PianoKey* key = getKeyByNote(note);
    return key ? key->getKeyPosition() : stage::Vec2();
}

stage::Vec2 PianoKeyboard::getKeyLocatonByNote(int note) const {
    return getKeyPositionByNote(note);
}

int PianoKeyboard::convertToPlaybaleNote(int note) const {
    return instrument() == kDrumKit ? foldDrumNote(note) : note;
}

float PianoKeyboard::getKeyDistanceByNotes(int a, int b) const {
    if (a < b) return -getKeyDistanceByNotes(b, a);
    float distance = 7.0f * ((a - b) / 12);
    for (int n = b + (a - b) / 12 * 12; n < a; ++n)
        distance += isBlackNote(n) || isBlackNote(n + 1) ? 0.5f : 1;
    return distance;
}

// --- labels ---------------------------------------------------------------------------------

void PianoKeyboard::addLabel(int note, float x, float y, const stage::Rect& rect) {
    stage::LabelTTF* label =
        stage::LabelTTF::create(kNoteNames[((note % 12) + 12) % 12], "", 16 * uiDefinition->uiScale);
    label->setColor(stage::Color3B{0, 0, 0});
    label->setTag(note);
    label->setPosition(x, y - rect.size.height / 3);
    addChild(label, kLabelZ);
}

void PianoKeyboard::setLabelPosition(int note, const stage::Vec2& at, float rotation,
                                     const stage::Vec2& anchor) {
    stage::Node* label = getChildByTag(note);
    if (!label) return;
    label->setPosition(at);
    label->setAnchorPoint(anchor);
    label->setRotation(rotation);
}

void PianoKeyboard::setLabelPosition(int note, int) {
    (void)getChildByTag(note);
}

// --- step sequencer ------------------------------------------------------------------------

void PianoKeyboard::addDrumByPosition(float x, float y, int) {
    if (layoutIndex != 1) return;
    (void)x;
    (void)y;
}

void PianoKeyboard::update(float dt) {
    if (layoutIndex != 1 || instrument() != kDrumKit) return;
    steps.elapsedMs += static_cast<int>(dt * 1000);
    if (steps.elapsedMs <= steps.stepMs) return;
    if (playHead)
        playHead->setPosition(steps.columnWidth * steps.column + steps.firstColumnX,
                              playHead->getPosition().y);
    steps.column = (steps.column + 1) % kStepColumns;
    steps.elapsedMs %= steps.stepMs;
}
