// The on-screen instrument: a touch layer holding the keys of one layout, the octave buttons, the
// key effect and the geometry queries the note sprites aim with.
#include "PianoKeyboard.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "DrumPicture.h"
#include "KeyEffect.h"
#include "MyButton.h"
#include "MySpriteEx.h"
#include "NoteBeatSprite.h"
#include "PianoKey.h"
#include "PianoKeyDelegate.h"
#include "PianoPlayer.h"
#include "stage/Actions.h"
#include "stage/LabelTTF.h"
#include "stage/SpriteBatchNode.h"
#include "stage/SpriteFrameCache.h"
#include "stage/Touch.h"

namespace {

// Builds the keys of the selected instrument, feeds touches and song notes to them, and tells
// where a note lies on the screen. Most layouts run beginLayout, add and place keys, then run
// finishLayout, which gives the new keys the delegate and recounts them; the piano arrangements
// move existing keys instead. Touches find a key by point, song presses by note, and both end in
// the key's displayKeyPress. The instrument, layout index and octave shift are shared state that
// decides the key effect, the octave buttons and whether the step sequencer runs.
constexpr int kDrumKit = 128;          // instrument id of the drum kit
constexpr int kAccordion = 140;        // instrument id of the accordion
constexpr int kNoteBaseCommand = 102;  // a note-base button's command
constexpr int kWhiteZ = 9;             // z of white keys
constexpr int kBlackZ = 10;            // z of black keys, above the white ones
constexpr int kEffectZ = 12;           // z of the key effect
constexpr int kButtonZ = 15;           // z of the note-base buttons
constexpr int kLabelZ = 60;            // z of the note-name labels
constexpr int kShortEffectMs = 200;    // key effect of instruments that do not sustain
constexpr int kChordCommand = 101;     // a chord button's command
constexpr int kChords = 8;             // chord buttons
constexpr int kChordStrings = 6;       // strings a chord sets
const char* const kChordTitles[kChords] = {"C", "Dm", "Em", "F", "G", "Am", "G7", "C7"};
// Read in step with the columns of kChordFrets and with the first six keys of the keyboard.
constexpr int kChordOpenNotes[kChordStrings] = {76, 71, 67, 62, 57, 52};  // open strings, first to sixth
// Frets of each chord on the six strings.
constexpr int kChordFrets[kChords][kChordStrings] = {
    {0, 1, 0, 2, 3, 0}, {1, 3, 2, 0, 0, 0}, {0, 0, 0, 2, 2, 0}, {1, 1, 2, 3, 3, 1},
    {3, 0, 0, 0, 2, 3}, {0, 1, 2, 2, 0, 0}, {1, 0, 0, 0, 2, 3}, {0, 1, 3, 2, 3, 0},
};
constexpr int kStepMs = 333;        // one step of the sequencer
// update compares this with one step and then keeps the remainder: 100000 leaves 100, so the step
// after the immediate one comes sooner than a full 333 ms.
constexpr int kStepSoon = 100000;   // gathered time that makes the next frame step
constexpr int kCellFlashMs = 1000;  // a cell's flash
constexpr int kPadZ = 2;            // z of drum pads
constexpr int kCellZ = 3;           // z of the sequencer's cells
constexpr int kPlayHeadZ = 4;       // z of the play head
constexpr uint8_t kPlayHeadOpacity = 80;
const char* const kNoteNames[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
// Title i belongs to octave shift i - 2, so the middle one stands for the unshifted keyboard.
const char* const kBaseTitles[PianoKeyboard::kNoteBaseButtons] = {"C2", "C3", "C4", "C5", "C6"};

// Instruments whose key effect follows the finger along a string.
bool isStringEffect(int id) {
    // True for each id below 130 except the piano's 0 and the drum kit's 128, and above that for
    // 133 alone.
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
    // Other owners may still hold a key, so it must not keep a receiver it was given through this
    // keyboard.
    if (keys)
        for (PianoKey* key : keys->items()) key->setDelegate(nullptr);
}

bool PianoKeyboard::init() {
    noteBase = 0;
    keyEffectsEnabled = true;
    noteBaseButtonsShown = false;
    if (!Layer::init()) return false;
    // clearKeys uses this list without a null check, so it has to exist before the first layout is
    // built.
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
    // A fresh array drops this keyboard's references to the old keys, and also serves the first
    // layout, when there was no array yet.
    keys = std::make_unique<stage::RefArray<PianoKey>>();
    // Cleanup, so that keys dropped mid fly-in are not kept alive by their actions.
    removeAllChildrenWithCleanup(true);
    // The children behind these pointers have just been removed. Resetting them keeps later code,
    // such as showNoteBaseButton removing its old buttons, from touching nodes that are gone.
    keyEffect = nullptr;
    noteBaseButtons.fill(nullptr);
    playHead = nullptr;
    cellSprites->clear();
}

PianoKey* PianoKeyboard::addKey(int note, bool isBlack, const char* up, const char* down, bool useFrames,
                                int keyStyle, const stage::Rect& rect, int z) {
    // The same two pictures fill the white and the black pair, so isBlack does not change the look
    // here; null for both selects the key's default piano pictures.
    PianoKey* key = PianoKey::create(rect, isBlack, up, down, up, down, useFrames, keyStyle);
    key->setNote(note);
    // The order of adding matters: lookups by note return the first match, and the piano
    // arrangements walk the keys from low to high.
    keys->add(key);
    addChild(key, z);
    return key;
}

void PianoKeyboard::countKeys() {
    whiteKeyCount = 0;
    for (PianoKey* key : keys->items())
        if (!key->isBlackKey()) ++whiteKeyCount;
    // Whatever is not black counts as white, so pads, strings and holes built with isBlack false
    // are white keys here.
    blackKeyCount = static_cast<int>(keys->count()) - whiteKeyCount;
}

void PianoKeyboard::setKeyboardRectEx(const stage::Rect& rect, int whiteKeys, int centre) {
    resetKeyboard();
    layoutIndex = 0;
    keyboardRect = rect;
    centreNote = centre;
    clearKeys();
    // Half of the white keys are looked for below the centre and the rest above. With 14 keys
    // around 60, half is 7.
    const int half = whiteKeys / 2;
    int count = 0;
    int lowest = centre;
    // The centre itself counts when it is white, so this collects half + 1 white keys: from 60
    // down they are 60, 59, 57, 55, 53, 52, 50 and 48, and lowest becomes 48.
    for (int n = centre; n > 0 && count <= half; --n) {
        if (isBlackNote(n)) continue;
        ++count;
        lowest = n;
    }
    int highest = centre;
    // Continues the same count up to the full number: six more after 60 are 62, 64, 65, 67, 69 and
    // 71. The range 48 to 71 then holds 14 white keys, with the black ones between them filled in
    // by addPianoKeys.
    for (int n = centre + 1; n <= 126 && count < 2 * half; ++n) {
        if (isBlackNote(n)) continue;
        ++count;
        highest = n;
    }
    addPianoKeys(lowest, highest);
    countKeys();
    updateMaxMinNoteValue();
}

void PianoKeyboard::addPianoKeys(int low, int high) {
    for (int note = low; note <= high; ++note) {
        const bool black = isBlackNote(note);
        // The empty rectangle leaves the key without a size, so a later layout step has to size
        // and place it before it can be touched.
        addKey(note, black, nullptr, nullptr, true, 2, stage::Rect(), black ? kBlackZ : kWhiteZ);
        // One label per octave, on the C. It is created at the origin and moved to its key by
        // placeLabel during layout.
        if (note % 12 == 0) addLabel(note, 0, 0, stage::Rect(0, 0, 30, 30));
    }
}

void PianoKeyboard::setKeyboardRectEx(const stage::Rect& rect) {
    keyboardRect = rect;
}

void PianoKeyboard::setDelegate(PianoKeyDelegate* receiver) {
    // Kept as well as passed on, because finishLayout hands the stored receiver to keys built
    // later.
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
    // The start values are reversed on purpose: with no keys the range stays at 1000 to 0, which
    // adjustNoteBaseByNote rejects as having no span.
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
    // Black keys overlap the white ones and are drawn above them, so a full pass over the black
    // keys comes first. A point on both hits the black key.
    for (bool black : {true, false}) {
        for (PianoKey* key : keys->items()) {
            if (key->isBlackKey() != black || !key->isHitSpriteByRect(point)) continue;
            // A key in the wrong state is passed over rather than ending the search, so a touch on
            // a black key already down can still reach the white key beneath it.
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
        // Drum touches are also offered to the sequencer grid; addDrumByPosition ignores them
        // unless the sequencer layout is showing.
        if (instrument() == kDrumKit) addDrumByPosition(at.x, at.y, 0);
    }
}

void PianoKeyboard::onTouchesMoved(const std::vector<stage::Touch*>& touches) {
    for (stage::Touch* touch : touches) {
        const stage::Vec2 at = convertToNodeSpace(touch->getLocation());
        const stage::Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
        // Sliding inside one key changes nothing. State is ignored in this comparison because the
        // key under the finger is normally down already; two points off the keyboard also compare
        // equal.
        if (findKeyAt(at, KeyState::any) == findKeyAt(before, KeyState::any)) continue;
        // The old key comes up before the new one goes down, so the held key effect of the first
        // is ended before the second lights its own.
        releaseKeyByPoint(before);
        pressKeyByPoint(at, 0);
    }
}

void PianoKeyboard::onTouchesEnded(const std::vector<stage::Touch*>& touches) {
    // The previous location is used because it is where the last press was handled. A finger that
    // lifts a little further on would otherwise leave its key down.
    for (stage::Touch* touch : touches) releaseKeyByPoint(convertToNodeSpace(touch->getPreviousLocation()));
}

void PianoKeyboard::onTouchesCancelled(const std::vector<stage::Touch*>& touches) {
    onTouchesEnded(touches);
}

// Returns the note that was touched, 0 when no free key lies there, or -1 for a silent zone.
int PianoKeyboard::pressKeyByPoint(const stage::Vec2& point, int holdMs) {
    PianoKey* key = findKeyAt(point, KeyState::up);
    if (!key) return 0;
    fireKeyEffect(holdMs, key, point);
    const int note = key->getNoteByPoint(point);
    // With -1 from a silent zone the key still goes down on the screen, but displayKeyPress does
    // not report the press.
    key->displayKeyPress(true, true, holdMs, note);
    return note;
}

void PianoKeyboard::releaseKeyByPoint(const stage::Vec2& point) {
    PianoKey* key = findKeyAt(point, KeyState::down);
    if (!key) return;
    // One held effect is kept for the whole keyboard, so lifting one finger ends it even if it was
    // lit for another key.
    endKeyEffect();
    key->displayKeyPress(false, true, 0, 0);
}

// --- song-driven presses ----------------------------------------------------------------

void PianoKeyboard::pressKeyByNote(int note, int tag, int holdMs) {
    // The octave moves first, so that the search below compares the note with keys that are
    // already shifted. This happens even if no key matches afterwards.
    adjustNoteBaseByNote(note);
    if (!keys) return;
    for (PianoKey* key : keys->items()) {
        if (!key->isIncludeNote(note)) continue;
        // The tag marks which press owns the key, so that a late release of an earlier note cannot
        // lift a key that has been pressed again since.
        key->setPressTag(tag);
        // displayKeyPress skips the flash for a key already down; lifting it silently first makes
        // a repeated note look like a new press.
        if (key->isPressed()) key->displayKeyPress(false, false, 0, 0);
        fireKeyEffect(holdMs, key, key->getNotePosition(note));
        key->displayKeyPress(true, false, holdMs, note);
        // Just the first matching key reacts, even if the same note can be played on several
        // strings.
        return;
    }
}

void PianoKeyboard::releaseKeyByNote(int note, int tag) {
    if (!keys) return;
    // The same match as the press: a string pressed for a fret note is found by that note.
    for (PianoKey* key : keys->items()) {
        // The tag has to match that of the press. After a press with tag 5 and another with tag 6
        // on the same key, a release with tag 5 does nothing to it.
        if (!key->isIncludeNote(note) || !key->isPressed() || key->getPressTag() != tag) continue;
        key->displayKeyPress(false, false, 0, 0);
        break;
    }
    endKeyEffect();
}

void PianoKeyboard::pressKeyDown(int note) {
    if (!keys) return;
    // Walks the whole keyboard: the matching keys go down and the others come up, each reporting a
    // change of state to the delegate.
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
    // Flute-style instruments sound as long as they are held, so they use the caller's time, and 0
    // from a touch means lit until release. The others get a fixed 200 ms.
    const int duration = AppContext::isFluteStyle(id) ? durationMs : kShortEffectMs;
    int diameter = static_cast<int>(45 * uiDefinition->uiScale);
    stage::Vec2 at = key->getKeyPosition();
    int kind = 1;
    if (isOcarinaStyle(id)) {
        kind = 4;
    } else if (id == kAccordion) {
        diameter = key->getActualWidth();
        // The layouts centre the key's anchor, so half the height moves the effect to the top edge
        // of the key.
        at.y += key->getActualHeightF() / 2;
    } else if (isStringEffect(id)) {
        kind = 2;
        // The effect stays on the string and follows the finger along it: a vertical string takes
        // the point's y, a horizontal one its x.
        if (key->getKeyStyle() == 1)
            at.y = point.y;
        else
            at.x = point.x;
    }
    lightKeyEffect(diameter, kind, duration, at);
}

KeyEffect* PianoKeyboard::getKeyEffect() const {
    // The effect may have left its parent by itself, so a held pointer alone is not proof that it
    // is still on the keyboard.
    return keyEffect && keyEffect->getParent() == this ? keyEffect.get() : nullptr;
}

void PianoKeyboard::lightKeyEffect(int diameter, int kind, int durationMs, const stage::Vec2& at) {
    KeyEffect* effect = getKeyEffect();  // null too when the held one left on its own
    if (!effect) {
        // A still-held effect is reused and moved instead of adding a second; the diameter and
        // kind passed in matter just when a new one is made.
        effect = KeyEffect::create(diameter, kind);
        if (!effect) return;
        addChild(effect, kEffectZ);
    }
    // The last argument asks for automatic removal, wanted for timed effects but not for one that
    // waits for endKeyEffect.
    effect->startEffect(durationMs, 0, durationMs > 0);
    effect->setPositioin(at);
    // A timed effect removes itself after its fade; only an effect held until release is kept.
    keyEffect = durationMs > 0 ? nullptr : effect;
}

void PianoKeyboard::endKeyEffect() {
    KeyEffect* effect = getKeyEffect();
    // Forgotten before the fade starts, so a press during the fade lights a new effect. The
    // pointer stays usable because the effect is still a child of this keyboard.
    keyEffect = nullptr;
    if (!effect) return;
    effect->endEffect();
    // A held effect was lit without auto-remove: take it away once its fade is over, so that
    // faded effects do not pile up on the keyboard.
    effect->runAction(stage::Sequence::create(
        {stage::DelayTime::create(effect->getFadeMs() / 1000.0f),
         stage::CallFunc::create([effect] { effect->removeFromParentAndCleanup(true); })}));
}

// --- octave shift ----------------------------------------------------------------------------

void PianoKeyboard::setNoteBase(int base) {
    noteBase = base;
    if (!keys) return;
    // The keys keep their own base note; each adds 12 times this shift when it reports or compares
    // a note.
    for (PianoKey* key : keys->items()) key->setNoteBase(base);
}

MyButton* PianoKeyboard::getNoteBaseButton(int index) const {
    return index >= 0 && index < kNoteBaseButtons ? noteBaseButtons[index] : nullptr;
}

stage::Vec2 PianoKeyboard::noteBaseButtonPlace(int index, int width, int height) const {
    const float s = uiDefinition->uiScale;
    // The rectangle's origin is used as its centre here, so cx - w / 2 is the left edge and cy + h
    // / 2 the top.
    const float cx = keyboardRect.origin.x, cy = keyboardRect.origin.y;
    const float w = keyboardRect.size.width, h = keyboardRect.size.height;
    const bool landscape = uiDefinition->isLandscapeMode();
    if (noteBaseIndicateOnly) {
        // The indicators form a column in the upper right. At a UI scale of 1 in landscape they
        // are 24 high, so they stand 1.2 x 24 = 28.8 apart.
        const int step = landscape ? height : width;
        return stage::Vec2(static_cast<int>(cx + w / 2 - 0.8f * width),
                           static_cast<int>(cy + h / 2 + 3 * height + 1.2f * step * (index - 1.5f)));
    }
    const int u = static_cast<int>(52 * s);
    const int id = instrument();
    // The piano and accordion get a row above the keyboard. With u at 52, the first button is
    // 124.8 from the left edge and each next one 62.4 further.
    if (id == 0 || id == kAccordion)
        return stage::Vec2(static_cast<int>(cx - w / 2 + 1.2f * (2 * u + index * u)),
                           static_cast<int>(cy + h / 2 + 2 * u));
    // Other instruments get a column at the left edge in landscape, spaced 1.2 button sizes apart.
    if (landscape)
        return stage::Vec2(static_cast<int>(cx - w / 2 + u),
                           static_cast<int>(cy - u + 1.2f * u * (index - 1.5f)));
    // In portrait the row is centred on the keyboard: index 2 lies at the middle and, with u at
    // 52, index 0 lies 124.8 to its left.
    return stage::Vec2(static_cast<int>(cx + 1.2f * u * (index - 2)),
                       static_cast<int>(cy - h / 2 + 0.3f * u));
}

void PianoKeyboard::showNoteBaseButton() {
    // Recorded because adjustNoteBaseByNote shifts octaves by itself just while the buttons are
    // showing, and enableNoteBaseIndicateOnly uses it to decide whether to rebuild them.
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
        // All five buttons are rebuilt on each call, which is how the green mark moves and a
        // change of size takes effect; the old one has to go first or they would pile up.
        if (noteBaseButtons[i]) noteBaseButtons[i]->removeFromParentAndCleanup(true);
        // Index i stands for shift i - 2, so with a noteBase of -1 the green button is the second.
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
    // A shift may have moved the sounding notes, and adjustNoteBaseByNote measures the next note
    // against this range.
    updateMaxMinNoteValue();
}

void PianoKeyboard::enableNoteBaseIndicateOnly(bool indicateOnly) {
    noteBaseIndicateOnly = indicateOnly;
    // Size and place depend on the mode, so buttons already on the screen are rebuilt; otherwise
    // the flag waits for the next showNoteBaseButton.
    if (noteBaseButtonsShown) showNoteBaseButton();
}

void PianoKeyboard::adjustNoteBaseByNote(int note) {
    // Without octave buttons the keyboard keeps its shift, and notes below 10 are not followed.
    if (!noteBaseButtonsShown || note < 10) return;
    int lo = minNote, hi = maxNote;
    // A range wider than an octave is cut to whole octaves, so that the extra keys at its ends do
    // not count. The accordion's 70 to 85 becomes 72 to 83.
    if (hi - lo > 12) {
        lo = (lo / 12 + 1) * 12;
        hi = (hi / 12) * 12 - 1;
    }
    // One note, or a range with no whole octave inside: no span to step by.
    if (hi - lo <= 0) return;
    int base = noteBase;
    if (note > hi) {
        // The range already includes the current shift, so the result is added to it. With 72 to
        // 83, note 84 gives 1 / 11 + 1 = 1, one octave up.
        base += (note - hi) / (hi - lo) + 1;
        if (base > 3) return;
    } else if (note < lo) {
        // Integer division drops toward zero, so note 71 against a low end of 72 gives -1 / 11 - 1
        // = -1, one octave down. A shift past the limit is dropped and the keyboard stays as it
        // is.
        base += (note - lo) / (hi - lo) - 1;
        if (base < -2) return;
    } else {
        return;
    }
    setNoteBase(base);
    showNoteBaseButton();
}

bool PianoKeyboard::setNoteBaseAndRefreshButton(int base) {
    // The five buttons stand for shifts -2 to 2; anything else is refused before a field changes.
    if (base < -2 || base > 2) return false;
    noteBase = base;
    showNoteBaseButton();
    return true;
}

void PianoKeyboard::playCommand(int command, int param) {
    if (command == kChordCommand) {
        applyChord(param);
        return;
    }
    // Buttons that merely show the octave ignore taps, while the chord command above works in
    // either mode.
    if (command != kNoteBaseCommand || noteBaseIndicateOnly) return;
    // The button's param is the shift itself, and the buttons are redrawn afterwards to move the
    // green mark.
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
    // These instruments have strings over several octaves, so the real pitch can have its own
    // place; exact skips this and folds the note like the rest.
    if (strings && !exact) return getNotePosition(note + offset);
    // Folds a note of any octave onto the one octave starting at 72 and then applies the shift:
    // with no offset and a noteBase of 1, note 50 gives 2 + 12 + 72 = 86. The extra + 12 and
    // second remainder keep a negative sum in range.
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
    // Just the size is filled in; the origin is (0, 0), not the key's place. A missing key gives
    // an empty rectangle.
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

int PianoKeyboard::convertToPlaybaleNote(int note) {
    return instrument() == kDrumKit ? foldDrumNote(note) : note;
}

float PianoKeyboard::getKeyDistanceByNotes(int a, int b) const {
    // The loop below counts upward, so a lower first note is measured the other way round and
    // negated.
    if (a < b) return -getKeyDistanceByNotes(b, a);
    // The distance is in white-key widths, and a full octave is 7 of them. From 60 to 76 this
    // gives 7 for the whole octave.
    float distance = 7.0f * ((a - b) / 12);
    // Adds the remaining semitones: half a key when either end is black, a whole one between
    // neighbouring whites such as E and F. From 60 to 76 the steps 72 to 75 add 4 x 0.5, giving 9
    // in all.
    for (int n = b + (a - b) / 12 * 12; n < a; ++n)
        distance += isBlackNote(n) || isBlackNote(n + 1) ? 0.5f : 1;
    return distance;
}

// --- labels ---------------------------------------------------------------------------------

void PianoKeyboard::addLabel(int note, float x, float y, const stage::Rect& rect) {
    stage::LabelTTF* label =
        stage::LabelTTF::create(kNoteNames[((note % 12) + 12) % 12], "", 16 * uiDefinition->uiScale);
    label->setColor(stage::Color3B{0, 0, 0});
    // The note doubles as the tag, which is how setLabelPosition finds the label again.
    label->setTag(note);
    label->setPosition(x, y - rect.size.height / 3);
    addChild(label, kLabelZ);
}

void PianoKeyboard::setLabelPosition(int note, const stage::Vec2& at, float rotation,
                                     const stage::Vec2& anchor) {
    stage::Node* label = getChildByTag(note);
    // Many keys have no label, so callers can ask for each key and a missing one is skipped.
    if (!label) return;
    label->setPosition(at);
    label->setAnchorPoint(anchor);
    label->setRotation(rotation);
}

stage::Node* PianoKeyboard::setLabelPosition(int note, int) const {
    return getChildByTag(note);
}

// --- step sequencer ------------------------------------------------------------------------

void PianoKeyboard::setDrumAutoBeatLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn) {
    layoutIndex = 1;
    // Stops any running update, so that no step plays while the grid is being rebuilt;
    // scheduleUpdate below starts it again.
    beginLayout(rect, true);
    const int w = static_cast<int>(rect.size.width), h = static_cast<int>(rect.size.height);
    const int p = static_cast<int>(45 * uiDefinition->uiScale);
    steps.padSize = p;
    // Eleven equal parts of the height give the row spacing: with h at 550 the rows start at 50
    // and 100, so the spacing is 50.
    for (int i = 0; i < kStepRows; ++i) steps.rowY[i] = (i + 1) * h / 11;
    steps.columnWidth = (w - 2 * p) / kStepColumns;
    steps.rowSpacing = steps.rowY[1] - steps.rowY[0];
    steps.firstColumnX = p + steps.columnWidth;
    // Computed before the loop below shifts the rows, so both end up the same: with a spacing of
    // 50 the first row lies at 50 + 100 = 150.
    steps.firstRowY = steps.rowY[0] + 2 * steps.rowSpacing;
    for (int& y : steps.rowY) y += 2 * steps.rowSpacing;
    playHead =
        addPicture("linesolid_v.png", stage::Vec2(steps.firstColumnX, steps.rowSpacing + rect.origin.y),
                   static_cast<int>(2 * uiDefinition->uiScale), static_cast<int>(0.8f * h), kPlayHeadZ);
    if (playHead) playHead->setOpacity(kPlayHeadOpacity);
    // clearKeys has removed the cell sprites, and the marks must go with them or steps would sound
    // without a visible cell.
    steps.grid = {};
    for (int i = 0; i < kStepRows; ++i) {
        const int note = steps.rowNotes[i];
        PianoKey* pad =
            addKey(note, false, "drum128.png", "drum128.png", false, 0, stage::Rect(0, 0, p, p), kPadZ);
        const char* picture = NoteBeatSprite::pictureForNote(note);
        // addKey built the pad with a placeholder picture. The note's own one may have another
        // size, so setKeyRect has to follow to scale it again.
        pad->setKeyTexture(picture, picture, picture, picture, false);
        pad->setKeyRect(stage::Rect(0, 0, p, p));
        flyKeyIn(pad, i, stage::Vec2(p, steps.rowY[i]), from, flyIn, 255);
    }
    steps.stepMs = kStepMs;
    steps.elapsedMs = 0;
    steps.column = 0;
    // Started once the grid, step time and column are set, because update reads them on its first
    // frame.
    scheduleUpdate();
    finishLayout();
}

void PianoKeyboard::addDrumByPosition(float x, float y, int) {
    // The grid measures are valid just for the sequencer layout, and clearing this index is how
    // the other drum layouts turn cell entry off.
    if (layoutIndex != 1) return;
    const int cw = steps.columnWidth, rs = steps.rowSpacing;
    for (int i = 0; i < kStepRows; ++i) {
        // A touch belongs to a row when it is less than half a spacing from its middle: with rows
        // at 150 and 200, y 170 is 20 from the first and 30 from the second, so the first takes
        // it.
        if (std::fabs(y - steps.firstRowY - i * rs) >= rs / 2) continue;
        for (int j = 0; j < kStepColumns; ++j) {
            if (std::fabs(x - steps.firstColumnX - j * cw) >= cw / 2) continue;
            // The sequencer jumps to the touched column even if the cell is already set.
            steps.column = j;
            if (steps.grid[i][j]) continue;
            steps.grid[i][j] = 1;
            // The next frame plays this column at once.
            steps.elapsedMs = kStepSoon;
            NoteBeatSprite* cell = NoteBeatSprite::create();
            if (!cell) continue;
            cell->setSize(1.5f * cw, 1.5f * rs);
            cell->setNote(steps.rowNotes[i]);
            // The cell is put at the touched point, not at the middle of its grid place.
            cell->setPosition(x, y);
            // Row and column are packed into one number, row x columns + column, which cellSprite
            // uses to find the cell again.
            cell->setTag(i * kStepColumns + j);
            cell->fireBeatNote(kCellFlashMs);
            addChild(cell, kCellZ);
            cellSprites->add(cell);
        }
    }
}

stage::Node* PianoKeyboard::cellSprite(int row, int column) const {
    for (stage::Node* cell : cellSprites->items())
        if (cell->getTag() == row * kStepColumns + column) return cell;
    return nullptr;
}

void PianoKeyboard::autoHitDrumByBeatIndex() {
    for (int i = 0; i < kStepRows; ++i) {
        if (!steps.grid[i][steps.column]) continue;
        // The grid decides what sounds. A cell whose sprite could not be made is still played,
        // just without the flash.
        if (auto* cell = static_cast<NoteBeatSprite*>(cellSprite(i, steps.column)))
            cell->fireBeatNote(kCellFlashMs);
        if (delegate) delegate->pianoKeyDown(steps.rowNotes[i]);
    }
}

void PianoKeyboard::update(float dt) {
    // Index 1 also stands for one of the piano arrangements, so the instrument has to be checked
    // as well.
    if (layoutIndex != 1 || instrument() != kDrumKit) return;
    steps.elapsedMs += static_cast<int>(dt * 1000);
    if (steps.elapsedMs <= steps.stepMs) return;
    // Plays the current column before it advances, and the play head below is moved to the column
    // that has just sounded.
    autoHitDrumByBeatIndex();
    if (playHead)
        playHead->setPosition(steps.columnWidth * steps.column + steps.firstColumnX,
                              playHead->getPosition().y);
    // Wraps from the last column to the first, so the pattern repeats.
    steps.column = (steps.column + 1) % kStepColumns;
    // Keeps the part beyond a full step so that the beat does not drift: 340 ms leaves 7. After a
    // long frame the missed steps are dropped, not played in a burst.
    steps.elapsedMs %= steps.stepMs;
}

// --- chord buttons --------------------------------------------------------------------------

void PianoKeyboard::buildGuitarChordButton() {
    const float s = uiDefinition->uiScale;
    const int b = static_cast<int>(40 * s);
    const float cx = keyboardRect.origin.x, cy = keyboardRect.origin.y, w = keyboardRect.size.width;
    for (int k = 0; k < kChords; ++k) {
        MyButton* button = MyButton::create();
        button->setTarget(this);
        button->command = kChordCommand;
        button->param = k;
        stage::Rect size(0, 0, b, b);
        button->setButton(kChordTitles[k], static_cast<int>(20 * s), size, "ball_yellow128.png",
                          "ball_red128.png", uiDefinition->buttonTextColour, false, false);
        // The eight buttons stand in two columns of four beside the left edge. At a UI scale of 1,
        // b is 40, so button 5 lies one column (48) to the right and 24 below the middle.
        button->setPosition(
            stage::Vec2(cx - w / 2 + b + 1.2f * b * (k / 4), cy + 1.2f * b * ((k % 4) - 1.5f)));
        addChild(button, kButtonZ);
    }
}

void PianoKeyboard::applyChord(int chord) {
    // Only the eight chords, on the strings there are.
    if (chord < 0 || chord >= kChords || !keys) return;
    // Each string's base note becomes open note + fret - 12: chord 0 sets 64, 60, 55, 52, 48 and
    // 40. A keyboard with fewer than six keys gets the first ones.
    for (int i = 0; i < kChordStrings && i < static_cast<int>(keys->count()); ++i)
        keys->at(i)->setNote(kChordOpenNotes[i] + kChordFrets[chord][i] - 12);
}

void PianoKeyboard::setDrumSimpleLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn) {
    beginLayout(rect, true);
    // Not the sequencer: its touches must not set steps here.
    layoutIndex = 0;
    const float h = rect.size.height;
    const float y = static_cast<int>(rect.origin.y);
    const struct {
        int note;             // drum note
        const char* picture;  // pad picture
        // Each pad is as wide as the layout is high and is centred one height from its end: with
        // 800 by 200, one pad stands at x 600 and the other at x 200.
        float x;              // centre x
    } pads[] = {{36, "drum128.png", rect.size.width - h}, {49, "crambal128_crymbal.png", h}};
    int index = 0;
    for (const auto& pad : pads) {
        PianoKey* key =
            addKey(pad.note, false, pad.picture, pad.picture, false, 0, stage::Rect(0, 0, h, h), kPadZ);
        key->setShowHitEffect(true);
        flyKeyIn(key, index++, stage::Vec2(pad.x, y), from, flyIn, 255);
    }
    finishLayout();
}

// --- scrolling keyboard ------------------------------------------------------------------------

void PianoKeyboard::setSmartPianoKey(const stage::Rect& rect, int low, int high) {
    beginLayout(rect, false);
    // Set after beginLayout, whose resetKeyboard clears it.
    scrolling.built = true;
    layoutIndex = 0;
    // These keys have neither size nor place yet; setSmartKeyLayout has to follow to make them
    // usable.
    addPianoKeys(low, high);
    finishLayout();
}

int PianoKeyboard::smartKeyWidth() const {
    // Whole points per key, so a small remainder of the width can stay unused. The 0 for no
    // visible keys tells callers to leave the keys where they are.
    return scrolling.visibleKeys > 0 ? static_cast<int>(keyboardRect.size.width) / scrolling.visibleKeys : 0;
}

void PianoKeyboard::setSmartKeyLayout(int visibleKeys, int centre, const stage::Vec2& from, bool flyIn) {
    // Without a visible key there is no key width to lay out by.
    if (visibleKeys <= 0 || !keys) return;
    scrolling.visibleKeys = visibleKeys;
    // The centre has to be a white key, because the spacing is counted from it; the note above a
    // black one is white.
    centreNote = isBlackNote(centre) ? centre + 1 : centre;
    const float f = static_cast<float>(smartKeyWidth());
    const float h = static_cast<int>(keyboardRect.size.height);
    const float blackHeight = h * 0.55f;
    const float cx = keyboardRect.origin.x, cy = keyboardRect.origin.y;
    int index = 0;
    for (PianoKey* key : keys->items()) {
        const bool black = key->isBlackKey();
        // Ends a fly-in or scroll still running, which would otherwise drag the key back to its
        // old target.
        key->getKeySprite()->stopAllActions();
        key->setKeyRect(stage::Rect(0, 0, f, black ? blackHeight : h));
        key->setKeyAnchorPoint(stage::Vec2(0.5f, 0.5f));
        // The centre key's right edge falls on the middle of the keyboard. With f at 80, note 60
        // as the centre lies at cx - 40, 62 at cx + 40, and 61, half a key away, exactly on their
        // boundary.
        const float x = cx + (getKeyDistanceByNotes(key->getNote(), centreNote) - 0.5f) * f;
        // Black keys are shorter, so their centre is raised until their top lines up with that of
        // the white ones.
        const stage::Vec2 at(x, black ? cy + h / 2 - blackHeight / 2 : cy);
        flyKeyIn(key, index++, at, from, flyIn, 255);
        placeLabel(key, at);
    }
    tintAlongKeyboard();
}

void PianoKeyboard::moveSmartKeyLayout(int count, bool animate) {
    const int f = smartKeyWidth();
    if (f == 0 || !keys) return;
    for (PianoKey* key : keys->items()) {
        stage::Sprite* sprite = key->getKeySprite();
        sprite->stopAllActions();
        const stage::Vec2 was = sprite->getPosition();
        // A positive count moves the keys to the right, which brings lower notes into view.
        const stage::Vec2 to(key->getKeyPosition().x + count * f, key->getKeyPosition().y);
        key->setKeyPosition(to);
        if (animate) {
            // setKeyPosition has just put the sprite at the target, so it goes back first and the
            // move starts from where the key was seen.
            sprite->setPosition(was);
            // Longer scrolls take more time: one key 0.4 s, three keys 1 s. abs keeps the time
            // positive when scrolling left.
            sprite->runAction(stage::MoveTo::create(std::abs(count) * 0.3f + 0.1f, to));
        } else {
            sprite->setPosition(to);
        }
        placeLabel(key, to);
    }
}

void PianoKeyboard::makeSmartKeyVisible(int note, bool) {
    PianoKey* key = getKeyByNote(note);
    const int f = smartKeyWidth();
    if (!key || f == 0) return;
    const float x = key->getKeyPosition().x;
    const float half = f / 2.0f;
    const float w = keyboardRect.size.width;
    int count = 0;
    if (x < half) {
        // Rounds to the nearest whole key: with f at 80 and x at -120 the key is 160 short of 40,
        // and 2.5 becomes a move of 2. One less than half a key outside is left alone.
        count = static_cast<int>((half - x) / f + 0.5f);
    } else if (x > w - half) {
        // The mirror case at the right edge: with a width of 800, x at 840 is 80 past 760, so 1.5
        // becomes 1 and the keys move one place left.
        count = -static_cast<int>((x - (w - half)) / f + 0.5f);
    }
    if (count != 0) moveSmartKeyLayout(count, true);
}

// --- layouts ---------------------------------------------------------------------------------

namespace {

constexpr float kKeyStepDelay = 0.02f;           // fly-in delay between keys
constexpr float kFlyTime = 0.3f;                 // fly-in move and fade
constexpr float kPlayBlackHeight = 0.55f;        // black keys of the straight keyboards
constexpr stage::Color3B kOrange{255, 128, 0};   // stop lines
constexpr stage::Color3B kYellow{255, 255, 0};   // strings and rings at rest
constexpr stage::Color3B kWhite{255, 255, 255};  // a plucked string
constexpr stage::Color3B kMagenta{255, 0, 255};  // the balls of the harp's C strings
constexpr int kBodyZ = 0;                        // instrument pictures under the keys
constexpr int kLineZ = 11;                       // stop lines and the harp's balls

const int kGuitarStrings[6] = {76, 71, 67, 62, 57, 52};
const char* const kGuitarTitles[6] = {"E4", "B4", "G4", "D4", "A3", "E3"};
const int kViolinStrings[4] = {60, 67, 74, 81};
const char* const kViolinTitles[4] = {"G2", "D3", "A3", "E4"};
// One octave; buildPluckedStrings repeats it 12 notes higher for each further seven strings.
const int kHarpScale[7] = {60, 62, 64, 65, 67, 69, 71};
const int kZitherScale[5] = {60, 62, 64, 67, 69};

// One pad of the drum kit: note, base picture, size and offset from (xc, y0) in units of k, z.
struct DrumPad {
    int note;             // drum note
    const char* picture;  // picture it is built with
    float size;           // side of the square
    // In the same unit as the size, so the whole kit keeps its proportions when k changes.
    float dx, dy;         // from the bottom middle of the rectangle
    int z;                // draw order
};
const DrumPad kDrumPads[] = {
    {38, "drum128.png", 54, 0, 57, 2},         {36, "drum128.png", 60, -33, 30, 0},
    {35, "drum128.png", 60, 33, 30, 0},        {43, "drum128.png", 32, -40, 85.4f, 3},
    {47, "drum128.png", 36, 0, 96.8f, 3},      {50, "drum128.png", 40, 40, 85.4f, 3},
    {46, "crambal128.png", 40, -80, 91.4f, 0}, {49, "crambal128.png", 40, 80, 91.4f, 0},
    {37, "drum128.png", 40, 84, 51.4f, 0},
};

// A body picture of the flute and ocarina families: name, turn, mirror and offset (in UI points).
struct BodyPicture {
    int instrument;    // instrument id
    const char* name;  // picture
    float rotation;    // degrees clockwise
    bool mirrored;     // flipped horizontally
    float dx, dy;      // offset from the centre, times the UI scale
};
const BodyPicture kFluteBodies[] = {
    {131, "music_flute.png", -8, false, 0, 0},
    {134, "music_dizi.png", 0, true, 0, 0},
    {136, "music_xiao.png", 0, false, 0, 0},
    {137, "music_sax.png", 0, true, -20, -10},
};
const BodyPicture kOcarinaBodies[] = {
    {132, "music_pan_flute.png", 0, false, 0, 0},
    {135, "music_ocarina.png", -10, false, 0, 0},
    {138, "music_trumpet.png", 0, false, 0, 0},
    {139, "music_harmonica.png", 0, false, 0, 0},
};

template <size_t N>
const BodyPicture* findBody(const BodyPicture (&table)[N], int id) {
    for (const BodyPicture& body : table)
        if (body.instrument == id) return &body;
    // An instrument without an entry has no body picture, and callers then build just the holes.
    return nullptr;
}

}  // namespace

bool PianoKeyboard::isBlackNote(int note) {
    // The second remainder brings negative notes into 0 to 11 as well: -2 becomes 10, a black key.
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

// Common start of the layouts that build new keys. It leaves layoutIndex alone, so a layout that
// needs a certain index sets it itself.
void PianoKeyboard::beginLayout(const stage::Rect& rect, bool stopUpdate) {
    resetKeyboard();
    keyboardRect = rect;
    // Stops the sequencer's frame calls. Layouts that pass false rely on the checks at the top of
    // update instead.
    if (stopUpdate) unscheduleUpdate();
    clearKeys();
}

// Has to run after the last key is placed: counts and note range describe the finished set, and
// later code uses them for key widths and octave shifts.
void PianoKeyboard::finishLayout() {
    countKeys();
    // New keys start without a receiver; passing the stored one on again is what makes them report
    // touches.
    setDelegate(delegate);
    updateMaxMinNoteValue();
}

void PianoKeyboard::flyKeyIn(PianoKey* key, int index, const stage::Vec2& to, const stage::Vec2& from,
                             bool flyIn, uint8_t opacity) {
    key->setKeyPosition(to);  // the key's place for queries, even while it flies
    stage::Sprite* sprite = key->getKeySprite();
    // Overrides just the sprite's half of setKeyPosition, so the key's recorded point stays at the
    // target. Without a fly-in the sprite moves from the target to itself and only the fade is
    // seen.
    sprite->setPosition(flyIn ? from : to);
    sprite->setOpacity(0);
    // Anchor, turn and slant are reset because the same keys may come from a ring or a V
    // arrangement.
    sprite->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    sprite->setRotation(0);
    sprite->setSkewY(0);
    // The delay grows by 0.02 s per key, so the keys arrive one after another: key 10 starts after
    // 0.2 s and takes 0.3 s to move and fade in together.
    sprite->runAction(
        stage::Sequence::create({stage::DelayTime::create(index * kKeyStepDelay),
                                 stage::Spawn::create({stage::MoveTo::create(kFlyTime, to),
                                                       stage::FadeTo::create(kFlyTime, opacity)})}));
}

void PianoKeyboard::tintAlongKeyboard() {
    int whitesBefore = 0;
    for (PianoKey* key : keys->items()) {
        // Shades from yellow toward red along the keyboard: the first key is (255, 255, 0), and
        // after ten white keys the tint is (255, 195, 80).
        key->setKeyColor(stage::Color3B{255, static_cast<uint8_t>(255 - 6 * whitesBefore),
                                        static_cast<uint8_t>(8 * whitesBefore)});
        // Counted after tinting, so a black key shares the tint of the white key that follows it.
        if (!key->isBlackKey()) ++whitesBefore;
    }
}

void PianoKeyboard::tintStrings() {
    for (PianoKey* key : keys->items()) {
        key->setKeyColor(kYellow);
        // The first call colours the sprite now. This one stores the colours that press and
        // release switch between, so the yellow survives the first release.
        key->setTintColours(kYellow, kWhite);
    }
}

void PianoKeyboard::placeLabel(PianoKey* key, const stage::Vec2& at) {
    // A quarter of the height below the key's centre puts the name on the lower part, clear of the
    // black keys. Keys without a label are skipped by setLabelPosition.
    setLabelPosition(
        key->getNote(),
        stage::Vec2(static_cast<int>(at.x), static_cast<int>(at.y - key->getActualHeightF() / 4)), 0,
        stage::Vec2(0.5f, 0.5f));
}

stage::Sprite* PianoKeyboard::addPicture(const char* name, const stage::Vec2& at, int width, int height,
                                         int z) {
    MySpriteEx* picture = MySpriteEx::create(name);
    if (!picture) return nullptr;
    // A height of 0 means that the picture keeps its proportions and just the width is given.
    if (height > 0)
        picture->setSize(width, height);
    else
        picture->fitToWidth(width);
    picture->setPosition(at);
    addChild(picture, z);
    return picture;
}

stage::Sprite* PianoKeyboard::addBody(const char* name, int height) {
    MySpriteEx* body = MySpriteEx::create(name);
    // A body is decoration, so a picture that cannot be made gives null and the keys are built
    // without it.
    if (!body) return nullptr;
    body->fitToHeight(height);
    body->setPosition(keyboardRect.origin);
    addChild(body, kBodyZ);
    return body;
}

stage::Sprite* PianoKeyboard::addStopLine(const stage::Vec2& at, bool vertical) {
    const float s = uiDefinition->uiScale;
    const int thickness = static_cast<int>(12 * s);
    // Stored before the picture is made, so the line's place is known even if the picture is
    // missing.
    stopLine = at;
    const int width = vertical ? thickness : static_cast<int>(keyboardRect.size.width);
    const int height = vertical ? static_cast<int>(keyboardRect.size.height) : thickness;
    stage::Sprite* line =
        addPicture(vertical ? "linesolid_v.png" : "linesolid_h.png", at, width, height, kLineZ);
    if (line) line->setColor(kOrange);
    return line;
}

void PianoKeyboard::buildPianoRow(int low, int high, float whiteWidth, float height, float blackHeight,
                                  int keyStyle, const stage::Vec2& from, bool flyIn) {
    const float cy = keyboardRect.origin.y;
    // Counts the white keys placed so far, which fixes the place of each next key; black keys take
    // no width of their own.
    int whitesBefore = 0;
    for (int note = low, index = 0; note <= high; ++note, ++index) {
        const bool black = isBlackNote(note);
        const stage::Rect rect(0, 0, whiteWidth, black ? blackHeight : height);
        PianoKey* key =
            addKey(note, black, nullptr, nullptr, true, keyStyle, rect, black ? kBlackZ : kWhiteZ);
        // A black key is centred on the boundary after the last white one and raised to share its
        // top edge. With a white width of 100, notes 72, 73 and 74 lie at x 50, 100 and 150.
        const stage::Vec2 at = black
                                   ? stage::Vec2(whitesBefore * whiteWidth, cy + height / 2 - blackHeight / 2)
                                   : stage::Vec2((whitesBefore + 0.5f) * whiteWidth, cy);
        flyKeyIn(key, index, at, from, flyIn, 255);
        if (!black) {
            addLabel(note, 0, 0, rect);
            placeLabel(key, at);
            ++whitesBefore;
        }
    }
    // Done after the row is complete, because the tint depends on how many white keys come before
    // each key.
    tintAlongKeyboard();
}

void PianoKeyboard::setPianoPlayLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn) {
    beginLayout(rect, false);
    const float w = rect.size.width, h = rect.size.height;
    // One octave, 72 to 83, has seven white keys, hence the width divided by 7. Other octaves are
    // reached by the octave shift.
    buildPianoRow(72, 83, w / 7, h, kPlayBlackHeight * h, 0, from, flyIn);
    if (stage::Sprite* line = addStopLine(
            stage::Vec2(rect.origin.x, rect.origin.y + h / 2 + 20 * uiDefinition->uiScale), false))
        line->setOpacity(100);
    finishLayout();
    // Has to follow beginLayout, which clears both octave flags. The buttons are not showing at
    // this point, so this call just sets the mode and the next one builds them.
    enableNoteBaseIndicateOnly(true);
    showNoteBaseButton();
}

void PianoKeyboard::setAccordionLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn) {
    beginLayout(rect, false);
    const int h = static_cast<int>(rect.size.height);
    // 70 to 85 holds nine white keys, 71 to 84, with a black key at either end, so the width is
    // cut to whole points in nine parts.
    buildPianoRow(70, 85, static_cast<float>(static_cast<int>(rect.size.width) / 9), h, h * kPlayBlackHeight,
                  0, from, flyIn);
    finishLayout();
    // Called last, since the layout's reset has cleared the flag that lets song notes shift the
    // octave.
    showNoteBaseButton();
}

void PianoKeyboard::buildFrettedStrings(const int* openNotes, const char* const* titles, int count,
                                        const char* body, const stage::Vec2& from, bool flyIn) {
    const float s = uiDefinition->uiScale;
    const bool landscape = uiDefinition->isLandscapeMode();
    const float cx = keyboardRect.origin.x, cy = keyboardRect.origin.y;
    const float w = keyboardRect.size.width, h = keyboardRect.size.height;
    const int iw = static_cast<int>(w), ih = static_cast<int>(h);
    layoutIndex = 0;
    if (stage::Sprite* picture = addBody(body, ih)) picture->setOpacity(100);
    const int buttonSize = static_cast<int>(46 * s);
    for (int j = 0; j < count; ++j) {
        // The strings share the height in landscape and the width in portrait: six strings in a
        // height of 300 get bands of 50. setKeyRect draws the string thinner, but the whole band
        // answers touches.
        const stage::Rect rect = landscape ? stage::Rect(0, 0, iw, ih / static_cast<float>(count))
                                           : stage::Rect(0, 0, iw / static_cast<float>(count), ih);
        PianoKey* key = addKey(openNotes[j], false, landscape ? "string_256x32.png" : "string_256x32-v.png",
                               landscape ? "string_256x32.png" : "string_256x32-v.png", false,
                               landscape ? 2 : 1, rect, kWhiteZ);
        key->setShowHitEffect(true);
        float widths[8];
        int notes[8];
        for (int i = 0; i < 8; ++i) {
            widths[i] = 0.125f;
            // Zone i is fret i, starting with the open string: a string with open note 71 covers
            // 71 to 78, so neighbouring strings share some notes.
            notes[i] = openNotes[j] + i;
        }
        key->setKeyDivideArray(widths, notes, 8, landscape ? 0 : 1);
        // Distance of the string's middle from the first side: with six strings over 300, string 0
        // lies at 25 and string 1 at 75.
        const float along = (j + 0.5f) * (landscape ? ih : iw) / count;
        // Subtracting from the far edge puts the first string at the top in landscape and at the
        // right in portrait.
        const stage::Vec2 at = landscape
                                   ? stage::Vec2(static_cast<int>(cx), static_cast<int>(cy + ih / 2 - along))
                                   : stage::Vec2(static_cast<int>(cx + iw / 2 - along), static_cast<int>(cy));
        flyKeyIn(key, j, at, from, flyIn, 255);
        // The fret lines span all strings, so they are added just once.
        if (j == 0) addFretLines(8, landscape);
        MyButton* button = MyButton::create();
        // The button is just a title: it gets no target, and -1 matches neither command in
        // playCommand.
        button->command = -1;
        stage::Rect size(0, 0, buttonSize, buttonSize);
        button->setButton(titles[j], static_cast<int>(20 * s), size, "ball_yellow128.png", "ball_red128.png",
                          uiDefinition->buttonTextColour, false, false);
        button->setPosition(landscape ? stage::Vec2(static_cast<int>(cx - w / 2 - 1.5f * buttonSize), at.y)
                                      : stage::Vec2(at.x, static_cast<int>(cy + h / 2 + 0.6f * buttonSize)));
        addChild(button, kButtonZ);
    }
    // Each string has one picture for both states, so its press shows through these tints.
    tintStrings();
    // The stop line lies across the strings, at the right end in landscape and at the bottom in
    // portrait.
    addStopLine(landscape ? stage::Vec2(cx + w / 2, cy) : stage::Vec2(cx, cy - h / 2), landscape);
    finishLayout();
}

void PianoKeyboard::addFretLines(int count, bool vertical) {
    const float s = uiDefinition->uiScale;
    const float cx = keyboardRect.origin.x, cy = keyboardRect.origin.y;
    const float w = keyboardRect.size.width, h = keyboardRect.size.height;
    const int thickness = static_cast<int>(10 * s);
    // The lines mark where zones begin, so the far edge gets none: with a width of 800 and 8 zones
    // they stand 0, 100 and so on up to 700 from the left edge.
    for (int i = 0; i < count; ++i) {
        stage::Sprite* line =
            vertical
                ? addPicture("lighting.png", stage::Vec2(cx - static_cast<int>(w) / 2 + i * w / count, cy),
                             thickness, static_cast<int>(h), kWhiteZ)
                : addPicture("lighting_h.png", stage::Vec2(cx, cy - static_cast<int>(h) / 2 + i * h / count),
                             static_cast<int>(w), thickness, kWhiteZ);
        if (line) line->setOpacity(128);
    }
}

void PianoKeyboard::setGuitartLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn) {
    beginLayout(rect, false);
    buildFrettedStrings(kGuitarStrings, kGuitarTitles, 6,
                        instrument() == 24 ? "music_guitar.png" : "music_guitar_e.png", from, flyIn);
}

void PianoKeyboard::setViolinLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn) {
    beginLayout(rect, false);
    buildFrettedStrings(kViolinStrings, kViolinTitles, 4, "music_violin.png", from, flyIn);
}

void PianoKeyboard::setGuitarPlayLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn) {
    beginLayout(rect, false);
    const float cx = rect.origin.x, cy = rect.origin.y, w = rect.size.width, h = rect.size.height;
    const int iw = static_cast<int>(w), ih = static_cast<int>(h);
    for (int j = 0; j < 6; ++j) {
        PianoKey* key = addKey(kGuitarStrings[j], false, "string_256x32.png", "string_256x32.png", false, 2,
                               stage::Rect(0, 0, iw, ih / 6.0f), kWhiteZ);
        key->setShowHitEffect(true);
        float widths[7];
        int notes[7];
        for (int i = 0; i < 7; ++i) {
            widths[i] = 1 / 7.0f;
            // Six frets are playable, 64 to 69 for an open note of 64. The 0 in the last zone
            // makes touches next to the stop line silent.
            notes[i] = i < 6 ? kGuitarStrings[j] + i : 0;  // the last seventh is silent
        }
        key->setKeyDivideArray(widths, notes, 7, 0);
        // Counts up from the lower edge, so the first string is at the bottom here, the reverse of
        // buildFrettedStrings.
        const stage::Vec2 at(static_cast<int>(cx), static_cast<int>(cy - ih / 2 + (j + 0.5f) * ih / 6));
        flyKeyIn(key, j, at, from, flyIn, 255);
        if (j == 0) addFretLines(7, true);
    }
    tintStrings();
    addStopLine(stage::Vec2(cx + w / 2, cy), true);
    finishLayout();
}

void PianoKeyboard::buildPluckedStrings(bool vertical, int count, const int* scale, int scaleSize,
                                        const stage::Vec2& from, bool flyIn) {
    const float s = uiDefinition->uiScale;
    const float cx = keyboardRect.origin.x, cy = keyboardRect.origin.y;
    const float w = keyboardRect.size.width, h = keyboardRect.size.height;
    const int iw = static_cast<int>(w), ih = static_cast<int>(h);
    const int bar = static_cast<int>(30 * s);
    const int ball = static_cast<int>(15 * s);
    layoutIndex = 0;
    // Frame bars: top and bottom of the harp, left and right of the zither.
    for (int side : {1, -1}) {
        if (vertical)
            addPicture("box_512x64.png", stage::Vec2(cx, cy + side * (h / 2 - bar / 2.0f)), iw, bar, kWhiteZ);
        else
            addPicture("box_512x64-v.png", stage::Vec2(cx + side * (w / 2 - bar / 2.0f), cy), bar, ih,
                       kWhiteZ);
    }
    // Each string has a ball at both ends, hence twice the count. The batch draws them together,
    // which needs children that use the same picture.
    stage::SpriteBatchNode* balls = stage::SpriteBatchNode::create("ball_yellow.png", count * 2);
    stage::SpriteBatchNode* markers =
        stage::SpriteBatchNode::create(vertical ? "note_hold_button-h.png" : "note_hold_button-v.png", count);
    if (balls) addChild(balls, kLineZ);
    if (markers) addChild(markers, 0);
    // Strings lie side by side across one direction, and one bar width is taken off their length
    // so that the ends meet the middle of the frame bars.
    const stage::Size size = vertical ? stage::Size(iw / count, static_cast<int>(h - bar))
                                      : stage::Size(static_cast<int>(w - bar), ih / count);
    for (int j = 0; j < count; ++j) {
        // Walks up the scale and adds an octave each time it starts again: with the harp's seven
        // notes, string 9 is 12 + 64 = 76 and the last of the 21 is 24 + 71 = 95.
        const int note = (j / scaleSize) * 12 + scale[j % scaleSize];
        const char* picture = vertical ? "string_256x32-v.png" : "string_256x32.png";
        PianoKey* key = addKey(note, false, picture, picture, false, vertical ? 1 : 2,
                               stage::Rect(stage::Vec2(), size), kWhiteZ);
        key->setShowHitEffect(true);
        // The harp's upper half sounds the sharp, the zither's left half the flat.
        const float widths[2] = {0.5f, 0.5f};
        // Zones are counted from the bottom or the left, so the order of the pair decides which
        // half plays the string's own note.
        const int notes[2] = {vertical ? note : note - 1, vertical ? note + 1 : note};
        key->setKeyDivideArray(widths, notes, 2, vertical ? 1 : 0);
        // The harp's lowest string is at the left, while the zither's lowest is at the top.
        const stage::Vec2 at =
            vertical
                ? stage::Vec2(static_cast<int>(cx - iw / 2 + (j + 0.5f) * iw / count), static_cast<int>(cy))
                : stage::Vec2(static_cast<int>(cx),
                              static_cast<int>(cy - ih / 2 + (count - j - 0.5f) * ih / count));
        flyKeyIn(key, j, at, from, flyIn, 255);
        for (int end : {1, -1}) {
            // The string is centred on its position, so half its length either way gives the two
            // ends.
            const stage::Vec2 tip = vertical ? stage::Vec2(at.x, at.y + end * size.height / 2)
                                             : stage::Vec2(at.x + end * size.width / 2, at.y);
            MySpriteEx* dot = MySpriteEx::create("ball_yellow.png");
            // A missing ball just leaves that end bare; the string itself is already built and
            // playable.
            if (!dot || !balls) continue;
            dot->fitToWidth(ball);
            dot->setPosition(tip);
            // Marks the C strings of the harp so that the player can find the octaves.
            if (vertical && note % 12 == 0) dot->setColor(kMagenta);
            balls->addChild(dot);
        }
        MySpriteEx* marker =
            MySpriteEx::create(vertical ? "note_hold_button-h.png" : "note_hold_button-v.png");
        // The marker comes last in the loop, so leaving early here skips nothing but the marker.
        if (!marker || !markers) continue;
        marker->setSize(vertical ? static_cast<int>(size.width) : ball,
                        vertical ? ball : static_cast<int>(size.height));
        marker->setPosition(at);
        marker->setOpacity(128);
        markers->addChild(marker);
    }
    tintStrings();
    finishLayout();
}

void PianoKeyboard::setHarpLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn) {
    beginLayout(rect, false);
    // 21 strings with seven notes to the octave cover three octaves.
    buildPluckedStrings(true, 21, kHarpScale, 7, from, flyIn);
}

void PianoKeyboard::setZitherLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn) {
    beginLayout(rect, false);
    // 15 strings with five notes to the octave also cover three octaves, from 60 up to 93.
    buildPluckedStrings(false, 15, kZitherScale, 5, from, flyIn);
}

void PianoKeyboard::setDrumLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn) {
    beginLayout(rect, true);
    // Clears the sequencer's index, so that touches on the pads set no steps.
    layoutIndex = 0;
    const float s = uiDefinition->uiScale;
    const float window =
        uiDefinition->isLandscapeMode() ? uiDefinition->screenHeight : uiDefinition->screenWidth;
    // Makes the pads follow the share of the window that the layout takes. At a UI scale of 1 and
    // the full window, k is 2.5, so a pad of size 54 is 135 wide; a window of 0 gives 0 instead of
    // a division by zero.
    const float k = window > 0 ? 2.5f * s * rect.size.width / window : 0;
    const int x0 = static_cast<int>(rect.origin.x - rect.size.width / 2);
    const float xc = x0 + rect.size.width / 2;
    const int y0 = static_cast<int>(rect.origin.y - rect.size.height / 2);
    int index = 0;
    for (const DrumPad& pad : kDrumPads) {
        const float side = pad.size * k;
        PianoKey* key =
            addKey(pad.note, false, pad.picture, pad.picture, false, 0, stage::Rect(0, 0, side, side), pad.z);
        // The pad gets the picture chosen for its note, and the size is applied again because that
        // picture may have other dimensions.
        const char* picture = drumNotePicture(pad.note, "drum128.png");
        key->setKeyTexture(picture, picture, picture, picture, false);
        key->setKeyRect(stage::Rect(0, 0, side, side));
        key->setShowHitEffect(true);
        // The opacity of 180 leaves the pads slightly transparent where they overlap.
        flyKeyIn(key, index++, stage::Vec2(xc + pad.dx * k, y0 + pad.dy * k), from, flyIn, 180);
    }
    finishLayout();
}

void PianoKeyboard::buildHoles(const char* up, const char* down, int keyStyle, const stage::Size& size,
                               const std::function<stage::Vec2(int, bool)>& place, const stage::Vec2& from,
                               bool flyIn) {
    // place receives the index of the latest white hole and whether this one is black. Notes 72,
    // 73 and 74 give (0, false), (0, true) and (1, false), so each instrument just supplies the
    // geometry.
    int lastWhite = -1;
    for (int note = 72, index = 0; note <= 83; ++note, ++index) {
        const bool black = isBlackNote(note);
        PianoKey* key = addKey(note, black, up, down, false, keyStyle, stage::Rect(stage::Vec2(), size), 0);
        key->setShowHitEffect(true);
        // Advanced before place is called, so a white hole gets its own index and a black one that
        // of the white hole below it.
        if (!black) ++lastWhite;
        flyKeyIn(key, index, place(lastWhite, black), from, flyIn, 255);
    }
}

void PianoKeyboard::setFluteLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn) {
    beginLayout(rect, true);
    const float s = uiDefinition->uiScale;
    const int ih = static_cast<int>(rect.size.height);
    if (const BodyPicture* body = findBody(kFluteBodies, instrument())) {
        if (stage::Sprite* picture = addBody(body->name, static_cast<int>(0.8f * ih))) {
            picture->setRotation(body->rotation);
            picture->setFlipX(body->mirrored);
            picture->setPosition(rect.origin + stage::Vec2(body->dx * s, body->dy * s));
        }
    }
    // Holes are larger than their spacing: with a height of 700 they are about 120 wide but 75
    // apart.
    const int d = static_cast<int>(ih * 1.2f / 7);
    const float t = ih * 0.75f / 7;
    const float x0 = rect.origin.x - 3.5f * t + 1.2f * t, y0 = rect.origin.y - 3.5f * t;
    // The lambda captures local values by reference, which works because buildHoles calls it
    // before returning.
    buildHoles(
        "star_glow_blue_128.png", "star_glow_red_128.png", 2, stage::Size(d, 0.6f * d),
        [&](int c, bool black) {
            // White holes climb diagonally, one spacing right and one up for each note. A black
            // hole lies 1.5 spacings left of its white neighbour and 1.2 above it.
            return black ? stage::Vec2(static_cast<int>(x0 + c * t - 1.5f * t),
                                       static_cast<int>(y0 + c * t + 1.2f * t))
                         : stage::Vec2(static_cast<int>(x0 + c * t), static_cast<int>(y0 + c * t));
        },
        from, flyIn);
    finishLayout();
    // The twelve holes cover a single octave, so the buttons give access to the others.
    showNoteBaseButton();
}

void PianoKeyboard::setOcarinaLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn) {
    beginLayout(rect, true);
    const int iw = static_cast<int>(rect.size.width), ih = static_cast<int>(rect.size.height);
    if (const BodyPicture* body = findBody(kOcarinaBodies, instrument())) {
        if (stage::Sprite* picture = addBody(body->name, static_cast<int>(0.8f * ih))) {
            picture->setRotation(body->rotation);
            picture->setOpacity(100);
        }
    }
    const int e = static_cast<int>(iw * 0.7f / 7);
    const int t = iw / 9;
    // Centres the seven white holes: with a width of 900 the spacing is 100, so they run from 300
    // left of the centre to 300 right, with the fourth in the middle.
    const float x0 = rect.origin.x - 3 * t;
    // The row lies one spacing above the lower edge in landscape and two in portrait.
    const float y0 = rect.origin.y - ih / 2 + t + (uiDefinition->isLandscapeMode() ? 0 : t);
    buildHoles(
        "ring_128.png", "ring_128.png", 0, stage::Size(e, e),
        [&](int c, bool black) {
            // Black holes form a second row 1.5 spacings higher, halfway between two white ones.
            return black
                       ? stage::Vec2(static_cast<int>(x0 + c * t + 0.5f * t), static_cast<int>(y0 + 1.5f * t))
                       : stage::Vec2(static_cast<int>(x0 + c * t), static_cast<int>(y0));
        },
        from, flyIn);
    // Both states use the same ring picture, so the ring shows a press by turning from yellow to
    // white.
    tintStrings();
    finishLayout();
    showNoteBaseButton();
}

// --- arrangements of the plain piano -------------------------------------------------------

void PianoKeyboard::resizePianoKeys(const stage::Size& white, const stage::Size& black,
                                    const stage::Vec2& whiteAnchor, const stage::Vec2& blackAnchor) {
    resetKeyboard();
    for (PianoKey* key : keys->items()) {
        // Stops earlier moves, turns and scalings; one still running would work against the new
        // arrangement.
        key->getKeySprite()->stopAllActions();
        // Also sets the scale anew, so the growth of the spiral is not carried into the next
        // arrangement.
        key->setKeyRect(stage::Rect(stage::Vec2(), key->isBlackKey() ? black : white));
        key->setKeyAnchorPoint(key->isBlackKey() ? blackAnchor : whiteAnchor);
    }
    tintAlongKeyboard();
}

// Differs from flyKeyIn in that it leaves the anchor alone, which the ring needs because its keys
// turn about a point outside themselves. It also turns the key while it moves.
void PianoKeyboard::moveKeyTo(PianoKey* key, const stage::Vec2& to, const stage::Vec2& from, float rotation,
                              float delay) {
    key->setKeyPosition(to);
    stage::Sprite* sprite = key->getKeySprite();
    // Order matters: setKeyPosition records the target and moves the sprite there, and this takes
    // the sprite back to its starting point.
    sprite->setPosition(from);
    sprite->setOpacity(0);
    sprite->setRotation(0);
    sprite->setSkewY(0);
    sprite->runAction(stage::Sequence::create(
        {stage::DelayTime::create(delay),
         stage::Spawn::create({stage::MoveTo::create(kFlyTime, to), stage::FadeTo::create(kFlyTime, 255),
                               stage::RotateTo::create(kFlyTime, rotation)})}));
}

void PianoKeyboard::arrangeStraight(float whiteWidth, float height, float blackHeight, float y, bool vShape,
                                    const stage::Vec2& from, bool flyIn) {
    const float w = keyboardRect.size.width;
    resizePianoKeys(stage::Size(whiteWidth, height), stage::Size(whiteWidth, blackHeight),
                    stage::Vec2(0.5f, 0.5f), stage::Vec2(0.5f, 0.5f));
    int whitesBefore = 0, index = 0;
    for (PianoKey* key : keys->items()) {
        const bool black = key->isBlackKey();
        // White keys stand side by side from x 0 and black ones on the boundaries between them,
        // raised so that the tops line up.
        stage::Vec2 at = black ? stage::Vec2(whitesBefore * whiteWidth, y + height / 2 - blackHeight / 2)
                               : stage::Vec2((whitesBefore + 0.5f) * whiteWidth, y);
        // Raises keys by 0.3 of their distance from the middle, which forms the V: a key 200 away
        // sits 60 higher.
        if (vShape) at.y += 0.3f * std::fabs(at.x - w / 2);
        flyKeyIn(key, index++, at, from, flyIn, 255);
        if (vShape) {
            // Width divided by scale gives back the picture's own width, so the slant depends on
            // the picture and not on the key size: 100 points give 15 degrees. It is set after
            // flyKeyIn, which resets the slant.
            const float skew = 0.15f * key->getActualWidthF() / key->getKeyScaleX();
            key->setKeySkewY(at.x > w / 2 ? skew : -skew);
        }
        if (!black) ++whitesBefore;
        placeLabel(key, at);
    }
    finishLayout();
}

void PianoKeyboard::arrangeRing(const stage::Vec2& centre, const stage::Vec2& from, int stepDegrees,
                                bool grow) {
    const float h = keyboardRect.size.height;
    // The anchors lie above the keys, so all can share one position and fan out by rotation. A
    // white key then reaches from h to 2h from the centre, and a black one, 2.5 times its height
    // of 2h / 3 away, from h to 5h / 3; their inner ends line up.
    resizePianoKeys(stage::Size(h / 2, h), stage::Size(h / 2, 2 * h / 3), stage::Vec2(0.5f, 2.0f),
                    stage::Vec2(0.5f, 2.5f));
    int whitesBefore = 0;
    for (PianoKey* key : keys->items()) {
        const bool black = key->isBlackKey();
        // A black key lies about half a step before the next white one: with a step of 25, whites
        // are at 0 and 25 and the black key between them at 25 - 12 = 13.
        const int angle = black ? whitesBefore * stepDegrees - stepDegrees / 2 : whitesBefore * stepDegrees;
        // The spiral's keys grow from 0.6 to 1.4 times along the turn.
        const float scale = grow ? 0.6f + 0.8f * whitesBefore / std::max(1, whiteKeyCount) : 1;
        // Each key goes to the same centre, and its angle alone decides where it appears.
        moveKeyTo(key, centre, from, static_cast<float>(angle), 0);
        if (grow)
            key->getKeySprite()->runAction(
                stage::ScaleTo::create(kFlyTime, key->getKeyScaleX() * scale, key->getKeyScaleY() * scale));
        if (!black) ++whitesBefore;
        // Converts the clockwise turn to a mathematical angle: a key at 0 hangs straight down from
        // the centre, which is -90 degrees.
        const double radians = -(angle + 90) * std::numbers::pi / 180;
        // Falls inside the key's outer part: a white key reaches from 1 to 2 heights from the
        // centre, so 1.75 is near its wide end.
        const float reach = 1.75f * key->getActualHeightF() * scale;
        setLabelPosition(key->getNote(),
                         centre + stage::Vec2(static_cast<float>(reach * std::cos(radians)),
                                              static_cast<float>(reach * std::sin(radians))),
                         0, stage::Vec2(0.5f, 0.5f));
    }
    finishLayout();
}

void PianoKeyboard::doAnimationLayoutEx1(const stage::Vec2& from, bool flyIn) {
    // Guards the division by the number of white keys below; without keys there is nothing to
    // arrange.
    if (!keys || whiteKeyCount == 0) return;
    // Whole points keep the key edges sharp, at the price of a small gap at the right end.
    const float width = static_cast<float>(static_cast<int>(keyboardRect.size.width) / whiteKeyCount);
    const float height = static_cast<int>(1.3f * keyboardRect.size.height);
    arrangeStraight(width, height, kPlayBlackHeight * height, keyboardRect.origin.y, false, from, flyIn);
}

void PianoKeyboard::doAnimationLayoutEx2(const stage::Vec2& from) {
    if (!keys || whiteKeyCount == 0) return;
    const float h = keyboardRect.size.height;
    arrangeStraight(keyboardRect.size.width / whiteKeyCount, h, 2 * h / 3,
                    static_cast<float>(static_cast<int>(keyboardRect.origin.y)), true, from, true);
}

void PianoKeyboard::doAnimationLayoutEx3(const stage::Vec2& centre, const stage::Vec2& from) {
    if (!keys || whiteKeyCount == 0) return;
    // Whole degrees per white key: with 14 keys the step is 25, so the last one is at 325 and a
    // gap remains before the circle closes.
    arrangeRing(centre, from, 360 / whiteKeyCount, false);
}

void PianoKeyboard::doAnimationLayoutEx4(const stage::Vec2& centre, const stage::Vec2& from) {
    if (!keys || whiteKeyCount == 0) return;
    // The larger total winds the spiral further round than the ring: with 14 keys the step is 27
    // and the last white key is at 351.
    arrangeRing(centre, from, 380 / whiteKeyCount, true);
}

void PianoKeyboard::doAnimationLayoutEx5(const stage::Vec2&, const stage::Vec2& from) {
    if (!keys || whiteKeyCount == 0) return;
    const float cx = keyboardRect.origin.x, cy = keyboardRect.origin.y;
    const float w = keyboardRect.size.width, h = keyboardRect.size.height;
    const float width = w / whiteKeyCount;
    resizePianoKeys(stage::Size(width, h), stage::Size(width, 2 * h / 3), stage::Vec2(0.5f, 0.5f),
                    stage::Vec2(0.5f, 0.5f));
    // The split goes by the number of all keys, so the lower half of the notes forms the left
    // column.
    const int half = static_cast<int>(keys->count()) / 2;
    const int columnWhites = (whiteKeyCount + 1) / 2;
    int whitesBefore = 0, index = 0;
    for (PianoKey* key : keys->items()) {
        const bool left = index < half;
        const bool black = key->isBlackKey();
        // Each column runs upward from its own first white key; a black key sits on a boundary,
        // shifted toward its column's inner side (the keys' tops face inward).
        const int slot = left ? whitesBefore : whitesBefore - columnWhites;
        // Centres each column on cy: with seven white keys of width 50, the lowest lies at (0.5 -
        // 3.5) x 50 = 150 below it.
        const float y = cy + (slot + (black ? 0.0f : 0.5f) - columnWhites / 2.0f) * width;
        // Keys lie on their sides, so their length h runs along x; half of it from the edge makes
        // them flush with the rectangle.
        const float edge = left ? cx - w / 2 + h / 2 : cx + w / 2 - h / 2;
        // A black key is a third shorter than h, so moving it by h / 6 lines its top up with that
        // of the white keys: h / 2 - h / 3.
        const float x = black ? edge + (left ? h / 6 : -h / 6) : edge;
        // A clockwise quarter turn points the tops to the right, and 270 degrees points them to
        // the left.
        moveKeyTo(key, stage::Vec2(x, y), from, left ? 90.0f : 270.0f, 0);
        if (!black) ++whitesBefore;
        ++index;
        placeLabel(key, stage::Vec2(x, y));
    }
    finishLayout();
}

void PianoKeyboard::doAnimationLayoutEx6(const stage::Vec2&, const stage::Vec2& from) {
    if (!keys || whiteKeyCount == 0) return;
    const float cy = keyboardRect.origin.y;
    const float w = keyboardRect.size.width, h = keyboardRect.size.height;
    // Each row holds half of the white keys, so a key can be twice as wide as in a single row.
    const float width = 2 * w / whiteKeyCount;
    resizePianoKeys(stage::Size(width, h), stage::Size(width, 2 * h / 3), stage::Vec2(0.5f, 0.5f),
                    stage::Vec2(0.5f, 0.5f));
    const int rowWhites = whiteKeyCount / 2;
    int whitesBefore = 0;
    for (PianoKey* key : keys->items()) {
        const bool black = key->isBlackKey();
        // Depends on the white keys already placed, so the lower notes fill the upper row first.
        const bool upper = whitesBefore < rowWhites;
        // Starts counting from 0 again in the lower row, so both rows begin at the left.
        const int slot = upper ? whitesBefore : whitesBefore - rowWhites;
        // The upper row sits one key height and a gap of 2 higher; a black key is raised by a
        // further h / 6 so that its top meets the white tops.
        const float y = (upper ? cy + h + 2 : cy) + (black ? h / 2 - h / 3 : 0);
        const stage::Vec2 at(black ? slot * width : (slot + 0.5f) * width, y);
        moveKeyTo(key, at, from, 0, 0);
        if (!black) ++whitesBefore;
        placeLabel(key, at);
    }
    finishLayout();
}

// --- layout cycle -----------------------------------------------------------------------------

namespace {

// The one layout of each instrument outside the piano's and the kit's cycles.
struct InstrumentLayout {
    int instrument;                                                               // instrument id
    void (PianoKeyboard::*layout)(const stage::Rect&, const stage::Vec2&, bool);  // its layout
    bool alwaysFlyIn;  // flies in whatever the flag
};
// An instrument missing from this table keeps its current keys when switchLayoutEx is called,
// unless it is the piano or the drum kit.
const InstrumentLayout kInstrumentLayouts[] = {
    {24, &PianoKeyboard::setGuitartLayout, true},   {26, &PianoKeyboard::setGuitartLayout, true},
    {46, &PianoKeyboard::setHarpLayout, false},     {108, &PianoKeyboard::setZitherLayout, false},
    {131, &PianoKeyboard::setFluteLayout, false},   {134, &PianoKeyboard::setFluteLayout, false},
    {136, &PianoKeyboard::setFluteLayout, false},   {137, &PianoKeyboard::setFluteLayout, false},
    {132, &PianoKeyboard::setOcarinaLayout, false}, {135, &PianoKeyboard::setOcarinaLayout, false},
    {138, &PianoKeyboard::setOcarinaLayout, false}, {139, &PianoKeyboard::setOcarinaLayout, false},
    {133, &PianoKeyboard::setViolinLayout, false},  {kAccordion, &PianoKeyboard::setAccordionLayout, false},
};

}  // namespace

void PianoKeyboard::showPianoArrangement(const stage::Vec2& pointA, const stage::Vec2& pointB) {
    // The index advances before it is used, so starting from 0 the first call shows arrangement 1,
    // and 0 comes after 5.
    layoutIndex = layoutIndex + 1 >= 6 ? 0 : layoutIndex + 1;
    switch (layoutIndex) {
        case 0:
            return doAnimationLayoutEx2(pointB);
        case 1:
            return doAnimationLayoutEx3(pointA, pointB);
        case 2:
            return doAnimationLayoutEx1(pointB, true);
        case 3:
            return doAnimationLayoutEx4(pointA, pointB);
        case 4:
            return doAnimationLayoutEx5(pointA, pointB);
        default:
            return doAnimationLayoutEx6(pointA, pointB);
    }
}

// The points change their role with the instrument: the piano flies its keys in from pointB and
// uses pointA as the centre of the ring and spiral, while the others fly in from pointA.
void PianoKeyboard::switchLayoutEx(const stage::Vec2& pointA, const stage::Vec2& pointB, bool flyIn) {
    const int id = instrument();
    // A copy, because the layouts take the rectangle by reference and assign keyboardRect while
    // using it.
    const stage::Rect rect = keyboardRect;
    switch (id) {
        case 0:
            return showPianoArrangement(pointA, pointB);
        case kDrumKit:
            // Index 0 is the step sequencer's place in the cycle; the pads reset the index, so the
            // cycle stays on them.
            layoutIndex = layoutIndex + 1 > 1 ? 0 : layoutIndex + 1;
            if (layoutIndex == 1) setDrumLayout(rect, pointA, flyIn);
            return;
        default:
            break;
    }
    for (const InstrumentLayout& entry : kInstrumentLayouts)
        if (entry.instrument == id) (this->*entry.layout)(rect, pointA, entry.alwaysFlyIn || flyIn);
}

void PianoKeyboard::showKeyboardDefault(const stage::Vec2& pointA, const stage::Vec2& pointB, bool flyIn) {
    // switchLayoutEx advances the index first, so from 0 the piano opens with its ring and the
    // drum kit with its pads.
    layoutIndex = 0;
    switchLayoutEx(pointA, pointB, flyIn);
}
