// Developer showcase of the falling notes: a song played by the shared player under a chosen instrument,
// play mode, play style and keyboard, its notes shown by the note manager as free play shows them, one
// printed line per handled event.
#include "NoteShowcase.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MidiEvent.h"
#include "PianoPlayer.h"
#include "notes/NoteSpriteManager.h"
#include "notes/PianoKeyboard.h"
#include "stage/Director.h"
#include "stage/Scene.h"
#include "stage/Touch.h"

namespace {

// The class name of a sprite, for the printed lines.
std::string variantOf(const NoteSprite* sprite) {
    // __cxa_demangle returns a malloc'd buffer, so the unique_ptr frees it with std::free. Status
    // 0 means success; otherwise the raw mangled name is used. The returned std::string copies the
    // characters before the buffer goes.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(*sprite).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(*sprite).name();
}

// One printed line, flushed so that a checker reading the output sees it in order.
template <class... Args>
void say(const char* format, Args... args) {
    std::printf(format, args...);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Reads a whole decimal number; false for anything else.
bool readInt(const std::string& text, int& value) {
    // from_chars takes a leading minus but no plus sign or blanks, and empty or overflowing text
    // sets ec. The end check refuses trailing characters: "12x" parses 12 but stops before the x.
    // On a parse error the value keeps what it had.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// The free-play keyboard rectangle (centre and size) of the instrument in a portrait window.
stage::Rect keyboardRect(int instrument, const AppUIDefinition& ui) {
    float w = static_cast<float>(ui.screenWidth), h = static_cast<float>(ui.screenHeight);
    // Truncated to whole units, so a uiScale of 1.25 gives 150. The guitar-like cases take this
    // much off the height before centring.
    float k = static_cast<float>(static_cast<int>(120 * ui.uiScale));
    switch (instrument) {
        case 0:
        case 140:
            // The upper edge falls exactly on the middle of the window: with w 600 and h 1000 the
            // centre is y 320 and the height 360, so the area spans 140 to 500.
            return stage::Rect(w / 2, h / 2 - 0.3f * w, w, 0.6f * w);
        case 24:
        case 26:
            // Three quarters of the height left after k, centred in that rest: h 1000 and k 120
            // leave 880, giving centre 440 and height 660. The width is cut to a whole number.
            return stage::Rect(w / 2, (h - k) / 2, static_cast<int>(0.8f * w), 0.75f * (h - k));
        case 133:
            return stage::Rect(w / 2, (h - k) / 2, static_cast<int>(0.7f * w), 0.75f * (h - k));
        case 46:
        case 108:
        case 128:
        case 131:
        case 132:
        case 134:
        case 135:
        case 136:
        case 137:
        case 138:
        case 139:
            return stage::Rect(w / 2, h / 2, w, w);
        default:
            // The bottom quarter of the window, from y 0 to 0.25h.
            return stage::Rect(w / 2, 0.125f * h, w, 0.25f * h);
    }
}

}  // namespace

// Walks the comma-separated items, writing each value straight into options. Absent names keep
// their defaults, a repeated name takes the last value, and on failure the items before the bad
// one have already been stored.
bool NoteShowcase::parseOptions(const std::string& args, Options& options, std::string& error) {
    std::stringstream list(args);
    std::string item;
    while (std::getline(list, item, ',')) {
        // Lets empty arguments and doubled or trailing commas pass.
        if (item.empty()) continue;
        // Splits at the first '=', so a song name may contain another one. Without '=' the find
        // gives npos: the name is the whole item and the value is empty, which each known name
        // refuses.
        size_t equals = item.find('=');
        std::string name = item.substr(0, equals),
                    value = equals == std::string::npos ? "" : item.substr(equals + 1);
        bool ok = true;
        if (name == "instrument")
            ok = readInt(value, options.instrument);
        else if (name == "mode")
            ok = readInt(value, options.mode);
        else if (name == "style")
            ok = readInt(value, options.style);
        else if (name == "melody")
            ok = readInt(value, options.melody);
        else if (name == "keys")
            ok = value == "0" || value == "1" || value == "octave", options.keys = value;
        else if (name == "song")
            ok = !value.empty(), options.song = value;
        else
            ok = false;
        if (!ok) {
            error = "notes: bad argument \"" + item +
                    "\" (instrument=N, mode=N, style=N, keys=0|1|octave, song=FILE, melody=N)";
            return false;
        }
    }
    return true;
}

stage::Scene* NoteShowcase::createScene(const std::string& args, std::string& error) {
    Options options;
    // Parsing comes first, so bad arguments leave the shared context and player untouched.
    if (!parseOptions(args, options, error)) return nullptr;
    NoteShowcase* showcase = stage::createAutoreleased<NoteShowcase>(options, error);
    if (!showcase) return nullptr;
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(showcase);
    return scene;
}

NoteShowcase::~NoteShowcase() {
    // Balances the retain in init; the pointer is still null when init stopped before creating the
    // manager.
    if (manager) manager->release();
}

// Sets the shared context first, then builds the manager, the optional keyboard and the song, and
// starts the player last, once everything its notifications use is in place.
bool NoteShowcase::init(const Options& options, std::string& error) {
    if (!stage::Layer::init()) return false;
    AppContext* context = AppContext::sharedContext();
    AppUIDefinition* ui = context->sharedAppUIDef();
    // Must precede makeKeyboard, which reads the instrument back from the context to choose
    // rectangle and layout.
    context->setInstrument(options.instrument);
    context->keyboardPlayStyle = options.style;
    float w = static_cast<float>(ui->screenWidth), h = static_cast<float>(ui->screenHeight);
    // Shared by the spin sprite, the beat effects in playEvent and the default keyboard layout.
    spinPoint = stage::Vec2(w / 2, 0.7f * h);
    manager = NoteSpriteManager::create(false);
    if (!manager) return false;
    // Keeps the manager alive for as long as the layer; the destructor gives this reference back.
    manager->retain();
    manager->setLayer(this);
    manager->setDisplayRect(stage::Rect(w / 2, 0.7f * h, w, 0.7f * h));
    manager->addSpinSprite(spinPoint);
    if (options.keys != "0") makeKeyboard(options.keys);
    player = context->sharePianoPlayer();
    player->adjustBaseNoteByInstrument();
    // Loaded before the player is taken over, so that a failure leaves it as it was.
    if (!player->loadMusic(options.song.c_str(), false, 0, options.melody, false)) {
        error = "notes: the song \"" + options.song + "\" does not load";
        return false;
    }
    // The player is shared and may still hang under another scene's node, and a node has one
    // parent at a time, so it is detached, without cleanup, before being added here.
    if (player->getParent()) player->removeFromParentAndCleanup(false);
    addChild(player);
    // Both pointers are set before startPlay so that notifications from the very start arrive
    // here. onExit takes them back.
    player->delegate = this;
    context->commandTarget = this;
    player->setAutoPlay(options.mode);
    player->startPlay(false);
    setTouchEnabled(true);
    scheduleUpdate();
    say("showcase instrument %d mode %d style %d keys %s song %s length %d", options.instrument, options.mode,
        options.style, options.keys.c_str(), options.song.c_str(), player->songLength);
    return true;
}

// Called from init after the manager exists and the instrument is set. It places the keyboard,
// picks a layout and hands the keyboard to the manager.
void NoteShowcase::makeKeyboard(const std::string& keys) {
    AppContext* context = AppContext::sharedContext();
    int instrument = context->getInstrument();
    stage::Rect rect = keyboardRect(instrument, *context->sharedAppUIDef());
    keyboard = PianoKeyboard::create();
    keyboard->setKeyboardRectEx(rect, context->keyboardWhiteKeys, context->keyboardCentreNote);
    keyboard->setDelegate(this);
    addChild(keyboard, 15);
    stage::Vec2 from = keyboard->getPosition();
    // "octave" wins over the instrument. Otherwise the instrument picks its own layout, and ids
    // without one, such as 46 or 133, fall to the default layout, though keyboardRect still gave
    // them their own area.
    if (keys == "octave")
        keyboard->setPianoPlayLayout(rect, from, false);
    else if (instrument == 0 || instrument == 140)
        keyboard->setAccordionLayout(rect, from, false);
    else if (instrument == 24 || instrument == 26)
        keyboard->setGuitartLayout(rect, from, false);
    else if (instrument == 128)
        keyboard->setDrumLayout(rect, from, false);
    else if (instrument == 131)
        keyboard->setFluteLayout(rect, from, false);
    else
        keyboard->showKeyboardDefault(from, spinPoint, false);
    keyboard->setDelegate(this);
    // No coming note is lost here: this layer becomes the player's delegate only later in init.
    manager->removeAllNote();
    manager->setKeyboard(keyboard);
    say("keyboard %s stop line (%.0f, %.0f)", keys.c_str(), keyboard->getKeyBoardStopLine().x,
        keyboard->getKeyBoardStopLine().y);
}

// The shared player and context outlive this layer, so pointers to it must not stay behind. Each
// is cleared only while it still points here, which spares a scene that has already installed
// itself.
void NoteShowcase::onExit() {
    if (player && player->delegate == this) player->delegate = nullptr;
    AppContext* context = AppContext::sharedContext();
    if (context->commandTarget == this) context->commandTarget = nullptr;
    stage::Layer::onExit();
}

void NoteShowcase::update(float dt) {
    // The song clock goes in before updateSprites, so the manager's frame works with the current
    // time and not that of the previous frame.
    manager->setPlayTickTime(static_cast<float>(player->playTime));
    manager->updateSprites(dt);
    // The counter is tested before it is raised, so reports come at frames 0, 30, 60 and so on. By
    // then it is one ahead, hence the frame - 1 in reportSprites.
    if (frame++ % kReportFrames == 0) reportSprites();
}

void NoteShowcase::reportSprites() {
    say("frame %d clock %d pool %zu", frame - 1, player->playTime, manager->getNoteSprites().count());
    for (NoteSprite* sprite : manager->getNoteSprites()) {
        // The pool also holds sprites that are not on screen. Those lack this layer as parent and
        // are skipped, so fewer lines than the printed pool count can follow.
        if (sprite->getParent() != this) continue;
        const stage::Vec2& at = sprite->getPosision();
        say("sprite %s %d at %d for %d (%.0f, %.0f) %s", variantOf(sprite).c_str(), sprite->event->note,
            sprite->event->time, sprite->event->duration, at.x, at.y, sprite->isHit() ? "hit" : "coming");
    }
}

void NoteShowcase::playComingNoteNotify(MidiEvent* event) {
    // Beats have no note to show.
    if (event->getType() != MidiEvent::NoteOn) return;
    // The note may be rewritten below, so a clone is changed and the song's own event keeps its
    // note.
    MidiEvent* copy = event->clone();
    if (copy->program == 128) copy->note = PianoKeyboard::convertToPlaybaleNote(copy->note);
    manager->addNote(copy);
    // addNote's result is not used, so the new sprite is found by time and note. If several
    // sprites share both, each gets a line; "past" marks one without a parent.
    for (NoteSprite* sprite : manager->getNoteSprites()) {
        if (sprite->event->time != copy->time || sprite->event->note != copy->note) continue;
        const stage::Vec2& at = sprite->getPosision();
        say("coming %d at %d: %s at (%.0f, %.0f) %s pool %zu", copy->note, copy->time,
            variantOf(sprite).c_str(), at.x, at.y, sprite->getParent() ? "shown" : "past",
            manager->getNoteSprites().count());
    }
    // Gives up the reference that came with the clone.
    copy->release();
}

void NoteShowcase::playNoteNotify(MidiEvent* event) {
    // Called with no touch and no touch position, as the player and not a finger sounded the note.
    // The result only decides whether " touched" is printed.
    bool touched = manager->hitSpriteByNote(event->note, event->time, nullptr, 0);
    say("sounded %d at %d clock %d%s", event->note, event->time, player->playTime, touched ? " touched" : "");
}

void NoteShowcase::playEvent(int type, int a, int b) {
    // For a beat, a is looked at before b: 1 and 1 fires the first effect, 0 and 1 the second, 0
    // and 0 the first with its last flag off. Types not named here are ignored without a line.
    if (type == PlayerEventBeat) {
        if (a > 0)
            manager->fireDrumNoteSprite(spinPoint.x, spinPoint.y, 0, 0, 0, true);
        else if (b > 0)
            manager->fireDrumNoteSprite2(spinPoint.x, spinPoint.y, 0, 0, 0, true);
        else
            manager->fireDrumNoteSprite(spinPoint.x, spinPoint.y, 0, 0, 0, false);
        say("beat %d %d", a, b);
    } else if (type == PlayerEventHitDone) {
        say("hit %d", a);
    } else if (type == PlayerEventHitScore) {
        manager->setMatchRate(a);
        say("score %d", a);
    } else if (type == PlayerEventComplete) {
        say("complete %d %d", a, b);
    }
}

void NoteShowcase::pianoKeyDown(int note) {
    say("key down %d", note);
}

void NoteShowcase::pianoKeyUp(int note) {
    say("key up %d", note);
}

void NoteShowcase::playCommand(int command, int param) {
    say("command %d %d", command, param);
}

void NoteShowcase::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    for (stage::Touch* touch : touches) {
        stage::Vec2 at = touch->getLocation();
        // The hit sprite is tied to the touch itself, so onTouchesEnded can hide the right one
        // when several fingers are down.
        manager->displayHitSprite(touch, static_cast<int>(at.x), static_cast<int>(at.y), 0);
        const NoteSpriteManager::TouchPoint points[] = {{static_cast<int>(at.x), static_cast<int>(at.y)}};
        // The clock is read before the hit test, since the test may move the player's time. The
        // comparison below then prints the jump, whether or not a note was found.
        int before = player->playTime;
        NoteSprite* sprite = manager->getHitInSideNextNote(points, 1);
        if (sprite)
            say("touch (%.0f, %.0f) plays %d at %d", at.x, at.y, sprite->event->note, sprite->event->time);
        else
            say("touch (%.0f, %.0f) plays nothing", at.x, at.y);
        if (player->playTime != before) say("clock jump %d to %d", before, player->playTime);
    }
}

void NoteShowcase::onTouchesEnded(const std::vector<stage::Touch*>& touches) {
    for (stage::Touch* touch : touches) manager->hideHitSprite(touch);
}

void NoteShowcase::onTouchesCancelled(const std::vector<stage::Touch*>& touches) {
    // A cancelled touch gets no ended call here, so without this its hit sprite would stay on
    // screen.
    onTouchesEnded(touches);
}
