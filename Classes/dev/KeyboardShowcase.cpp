// Developer showcase of the on-screen instruments: every layout in turn on the keyboard rectangles
// of the free-play and game screens; the menu key moves on; each delegate call prints one line.
#include "KeyboardShowcase.h"

#include <cstdio>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "SceneManager.h"
#include "notes/PianoKeyboard.h"
#include "stage/Director.h"
#include "stage/LayerColor.h"
#include "stage/Scene.h"

namespace {

// How a stage lays out its keys.
enum class Layout { pianoPlay, accordion, ring, byDefault, guitarPlay };

// One step of the showcase: a name, an instrument and its layout.
struct Stage {
    const char* name;  // printed when shown
    int instrument;    // current instrument while shown
    Layout layout;     // how the keys are laid out
};

// The order here is the order of display. Instruments 0 and 24 appear twice with different
// layouts, so a stage is known by its index and not by its instrument.
const Stage kStages[] = {
    {"piano play", 0, Layout::pianoPlay},
    {"accordion", 140, Layout::accordion},
    {"piano ring", 0, Layout::ring},
    {"guitar", 24, Layout::byDefault},
    {"electric guitar", 26, Layout::byDefault},
    {"violin", 133, Layout::byDefault},
    {"harp", 46, Layout::byDefault},
    {"zither", 108, Layout::byDefault},
    {"drum kit", 128, Layout::byDefault},
    {"flute", 131, Layout::byDefault},
    {"dizi", 134, Layout::byDefault},
    {"xiao", 136, Layout::byDefault},
    {"saxophone", 137, Layout::byDefault},
    {"pan flute", 132, Layout::byDefault},
    {"ocarina", 135, Layout::byDefault},
    {"trumpet", 138, Layout::byDefault},
    {"harmonica", 139, Layout::byDefault},
    {"guitar play", 24, Layout::guitarPlay},
};

// The free-play screen's keyboard rectangle (centre and size) for an instrument.
stage::Rect freePlayRect(int instrument, float w, float h, const AppUIDefinition& metrics) {
    const bool landscape = metrics.isLandscapeMode();
    const int k = static_cast<int>(120 * metrics.uiScale);
    switch (instrument) {
        case 0:
        case 140: {
            // Subtracting half of f puts the top edge at mid-window. In a 960 by 640 window f is
            // 320 and the centre 160, so the keys fill 0 to 320; in 640 by 960 f is 384 and they
            // span 96 to 480.
            const float f = landscape ? 0.5f * h : 0.6f * w;
            return stage::Rect(w / 2, h / 2 - f / 2, w, f);
        }
        case 24:
        case 26:
        case 133: {
            const bool violin = instrument == 133;
            // Portrait keeps k free at the top and centres the strings in the rest: with h 960 and
            // k 120 the centre is at 420 and the height 630, spanning 105 to 735.
            if (!landscape)
                return stage::Rect(w / 2, (h - k) / 2, static_cast<int>((violin ? 0.7f : 0.8f) * w),
                                   0.75f * (h - k));
            // Landscape starts the strings k from the left. With w 960 and k 120 the guitars get
            // 780 and end at 900, half of k short of the right edge; the violin gets 840 and
            // reaches it.
            const int o = static_cast<int>(w - (violin ? 1.0f : 1.5f) * k);
            return stage::Rect(k + o / 2, 0.45f * h, o, (violin ? 0.7f : 0.75f) * h);
        }
        case 131:
        case 134:
        case 136:
        case 137:
            // The whole window in landscape, a centred square as wide as the window in portrait.
            return landscape ? stage::Rect(w / 2, h / 2, w, h) : stage::Rect(w / 2, h / 2, w, w);
        default:
            // In landscape the centre is half of 0.85 h, so the area rests on the bottom edge and
            // leaves the top 15 percent free.
            return landscape ? stage::Rect(w / 2, 0.425f * h, w, 0.85f * h) : stage::Rect(w / 2, h / 2, w, w);
    }
}

// The game screen's keyboard strip along the bottom of the window.
stage::Rect gameRect(float w, float h, const AppUIDefinition& metrics) {
    const float height = metrics.isLandscapeMode() ? 0.4f * h : 0.5f * w;
    // A centre at half the height puts the lower edge at 0: a landscape window 640 high gives a
    // strip from 0 to 256.
    return stage::Rect(w / 2, height / 2, w, height);
}

}  // namespace

stage::Scene* KeyboardShowcase::scene(const std::string& args, std::string& error) {
    if (!args.empty()) {
        error = "the keyboards showcase takes no arguments";
        return nullptr;
    }
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(create());
    return scene;
}

KeyboardShowcase* KeyboardShowcase::create() {
    return stage::createAutoreleased<KeyboardShowcase>();
}

int KeyboardShowcase::stageCount() {
    return static_cast<int>(std::size(kStages));
}

bool KeyboardShowcase::init() {
    if (!Layer::init()) return false;
    addChild(stage::LayerColor::create(stage::Color4B{24, 24, 40, 255}), -1);
    // Needed for keyMenuClicked, the one way on to the next layout.
    setKeypadEnabled(true);
    show(0);
    return true;
}

void KeyboardShowcase::show(int index) {
    // Remembered so that keyMenuClicked can work out the following index.
    stage = index;
    const Stage& step = kStages[index];
    AppContext* context = AppContext::sharedContext();
    const AppUIDefinition& metrics = *context->sharedAppUIDef();
    const float w = static_cast<float>(metrics.screenWidth), h = static_cast<float>(metrics.screenHeight);
    // Neither create() nor showKeyboardDefault is handed the instrument, so the context has to
    // hold it before the keyboard is built and laid out.
    context->setInstrument(step.instrument);
    // Null on the first call from init. Later the old keyboard leaves the layer before the pointer
    // to it is overwritten.
    if (keyboard) keyboard->removeFromParentAndCleanup(true);
    keyboard = PianoKeyboard::create();
    // Only the piano play stage uses the game screen's strip; the others, guitar play included,
    // take the free-play area of their instrument.
    const stage::Rect rect = step.layout == Layout::pianoPlay ? gameRect(w, h, metrics)
                                                              : freePlayRect(step.instrument, w, h, metrics);
    keyboard->setKeyboardRectEx(rect, context->keyboardWhiteKeys, context->keyboardCentreNote);
    keyboard->setDelegate(this);
    addChild(keyboard, 1);
    // Keys fly in from the top middle; the ring turns around the window's centre.
    const stage::Vec2 centre(w / 2, h / 2), top(w / 2, h);
    switch (step.layout) {
        case Layout::pianoPlay:
            keyboard->setPianoPlayLayout(rect, top, false);
            break;
        case Layout::accordion:
            keyboard->setAccordionLayout(rect, top, false);
            break;
        case Layout::guitarPlay:
            keyboard->setGuitarPlayLayout(rect, top, true);
            break;
        case Layout::ring:
        // The ring is the piano's default layout, so it shares this call with the other default
        // stages; the instrument set above makes the difference.
        case Layout::byDefault:
            keyboard->showKeyboardDefault(centre, top, false);
            break;
    }
    keyboard->setDelegate(this);
    std::printf("layout %s\n", step.name);
    // Flushed at once so that a script reading the output through a pipe sees the line while the
    // showcase is still running.
    std::fflush(stdout);
}

void KeyboardShowcase::keyMenuClicked() {
    // The remainder wraps the index: with 18 stages, 17 is followed by 0.
    show((stage + 1) % stageCount());
}

void KeyboardShowcase::pianoKeyDown(int note) {
    // Presses are only reported here; this delegate plays no sound itself.
    std::printf("down %d\n", note);
    std::fflush(stdout);
}

void KeyboardShowcase::pianoKeyUp(int note) {
    std::printf("up %d\n", note);
    std::fflush(stdout);
}
