// The sequencer showcase: step sequencer, chord buttons, scrolling piano and two-pad drums.
#include "SequencerShowcase.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "ShowcaseScene.h"
#include "notes/PianoKey.h"
#include "notes/PianoKeyboard.h"
#include "stage/LayerColor.h"
#include "stage/Sprite.h"

namespace {

// One stage of the showcase.
struct Stage {
    const char* name;  // printed when shown
    int instrument;    // current while shown
};

// The order is the menu key's order, and each index must match its case in show(). A new entry
// needs a case there, or it gets the two-pad layout.
const Stage kStages[] = {{"sequencer", 128}, {"chords", 24}, {"scrolling", 0}, {"two pads", 128}};

}  // namespace

stage::Scene* SequencerShowcase::createScene(const std::string& args, std::string& error) {
    return makeShowcaseScene<SequencerShowcase>(args, error, "sequencer");
}

SequencerShowcase* SequencerShowcase::create() {
    return stage::createAutoreleased<SequencerShowcase>();
}

bool SequencerShowcase::init() {
    if (!Layer::init()) return false;
    addChild(stage::LayerColor::create(stage::Color4B{24, 24, 40, 255}), -1);
    setKeypadEnabled(true);
    // Runs before scheduleUpdate because update() uses the keyboard without a null check.
    show(0);
    scheduleUpdate();
    return true;
}

// Builds a fresh keyboard for the stage, then records its step column and string notes as the
// state update() compares against.
void SequencerShowcase::show(int index) {
    stage = index;
    AppContext* context = AppContext::sharedContext();
    // pianoKeyDown reads the instrument from the context at each press, so this also decides how
    // the new stage sounds.
    context->setInstrument(kStages[index].instrument);
    const AppUIDefinition& metrics = *context->sharedAppUIDef();
    const float w = static_cast<float>(metrics.screenWidth), h = static_cast<float>(metrics.screenHeight);
    // Free play's drum area; the pianos take the keyboard strip along the bottom.
    const stage::Rect square = metrics.isLandscapeMode() ? stage::Rect(w / 2, 0.425f * h, w, 0.85f * h)
                                                         : stage::Rect(w / 2, h / 2, w, w);
    const float strip = static_cast<float>(metrics.keyboardAreaHeight);
    const stage::Vec2 top(w / 2, h);
    // Null on the first call from init; later the old keyboard leaves before its pointer is
    // overwritten.
    if (keyboard) keyboard->removeFromParentAndCleanup(true);
    keyboard = PianoKeyboard::create();
    keyboard->setDelegate(this);
    addChild(keyboard, 1);
    switch (index) {
        case 0:
            keyboard->setDrumAutoBeatLayout(square, top, false);
            break;
        case 1:
            keyboard->setGuitartLayout(square, top, false);
            // Follows the guitar layout, whose keys the chord buttons belong to.
            keyboard->buildGuitarChordButton();
            break;
        case 2:
            keyboard->setSmartPianoKey(stage::Rect(w / 2, strip / 2, w, strip), 48, 84);
            keyboard->setSmartKeyLayout(8, 60, top, false);
            break;
        default:
            // As high as a quarter of the width, so the two pads stand apart.
            keyboard->setDrumSimpleLayout(stage::Rect(w / 2, strip / 2, w, w / 4), top, false);
            break;
    }
    // Taken after the layout, so the new keyboard's starting state is not printed as a step or a
    // chord change.
    column = keyboard->getStepColumn();
    strings = stringNotes();
    say(std::string("layout ") + kStages[index].name);
}

void SequencerShowcase::keyMenuClicked() {
    // Wraps round: from stage 3 of the four, (3 + 1) % 4 gives 0.
    show((stage + 1) % static_cast<int>(std::size(kStages)));
}

std::array<int, 6> SequencerShowcase::stringNotes() const {
    std::array<int, 6> notes{};
    const auto* keys = keyboard->getKeys();
    // The key list may be null, which ends the loop at once and leaves six zeros. A null key
    // likewise leaves its slot at 0.
    for (size_t i = 0; keys && i < notes.size(); ++i)
        if (PianoKey* key = keys->at(i)) notes[i] = key->getNote();
    return notes;
}

void SequencerShowcase::update(float) {
    // The stored column is the next one to play, so the step printed is the one before it. Adding
    // kStepColumns - 1 before the modulo avoids a negative: column 0 prints the last step, column
    // 1 prints 0. A missing play head prints as -1.
    if (keyboard->getStepColumn() != column) {
        column = keyboard->getStepColumn();
        const stage::Sprite* head = keyboard->getPlayHead();
        say("step " +
            std::to_string((column + PianoKeyboard::kStepColumns - 1) % PianoKeyboard::kStepColumns) +
            " head " +
            std::to_string(head ? static_cast<int>(keyboard->convertToWorldSpace(head->getPosition()).x)
                                : -1));
    }
    const std::array<int, 6> now = stringNotes();
    // Compares all six notes at once, so a chord that moves several strings gives one line.
    if (now == strings) return;
    strings = now;
    std::string line = "strings";
    for (int note : now) line += " " + std::to_string(note);
    say(line);
}
