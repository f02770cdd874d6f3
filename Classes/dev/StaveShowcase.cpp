// The staff showcase: free play's staff written by key presses, or the game and drum staves fed by
// the song player.
#include "StaveShowcase.h"

#include <algorithm>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MidiEvent.h"
#include "PianoPlayer.h"
#include "notes/PianoKeyboard.h"
#include "notes/StaveNoteSprite.h"
#include "notes/StaveView.h"
#include "stage/LayerColor.h"
#include "stage/Scene.h"

namespace {

constexpr const char* kSong = "alouette.mid";
// Indexed by note % 8 in shownNote, so the table must keep eight entries.
constexpr int kDrumRows[] = {46, 42, 38, 40,
                             35, 43, 47, 50};  // shown in place of song notes on the drum staff

// The mode an argument asks for; -1 for an unknown one.
int modeOf(const std::string& args) {
    if (args.empty()) return StaveView::kFreePlay;
    if (args == "game") return StaveView::kGame;
    if (args == "drums") return StaveView::kDrums;
    return -1;
}

}  // namespace

stage::Scene* StaveShowcase::createScene(const std::string& args, std::string& error) {
    // Checked before anything is created, so an unknown word costs only the message.
    const int mode = modeOf(args);
    if (mode < 0) {
        error = "the staff showcase takes nothing, \"game\" or \"drums\"";
        return nullptr;
    }
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(create(mode));
    return scene;
}

StaveShowcase* StaveShowcase::create(int mode) {
    return stage::createAutoreleased<StaveShowcase>(mode);
}

bool StaveShowcase::init(int staffMode) {
    if (!Layer::init()) return false;
    // Stored first, because shownNote and update read it once the song or the frames start.
    mode = staffMode;
    addChild(stage::LayerColor::create(stage::Color4B{24, 24, 40, 255}), -1);
    AppContext* context = AppContext::sharedContext();
    const AppUIDefinition& metrics = *context->sharedAppUIDef();
    context->setInstrument(0);
    // Free play's spacing; the game staff's is kept small enough for its clef to stay left of the hit line.
    int spacing = metrics.screenHeight / 40;
    // The smaller spacing wins: a 640 by 1136 window gives 28 from the height and 12 from the
    // width, so the game staff uses 12.
    if (mode == StaveView::kGame) spacing = std::min(spacing, metrics.screenWidth / 50);
    stave = StaveView::create(spacing, spacing, metrics.screenWidth, mode);
    stave->setPosition(0, 0.6f * metrics.screenHeight);
    stave->setDelegate(this);
    addChild(stave, 1);
    // Free play gets keys to press, the other modes a song. The staff already exists by now, so
    // notes arriving from either have a place to go.
    if (mode == StaveView::kFreePlay) {
        addKeyboard();
    } else {
        startSong();
    }
    scheduleUpdate();
    return true;
}

void StaveShowcase::addKeyboard() {
    const AppUIDefinition& metrics = *AppContext::sharedContext()->sharedAppUIDef();
    const float w = static_cast<float>(metrics.screenWidth),
                h = static_cast<float>(metrics.keyboardAreaHeight);
    const stage::Rect rect(w / 2, h / 2, w, h);
    keyboard = PianoKeyboard::create();
    // 22 white keys centred on note 66, fixed here instead of taken from the context, in the strip
    // along the bottom of the window.
    keyboard->setKeyboardRectEx(rect, 22, 66);
    keyboard->setPianoPlayLayout(rect, stage::Vec2(w / 2, h), false);
    keyboard->setDelegate(this);
    addChild(keyboard, 2);
}

void StaveShowcase::startSong() {
    PianoPlayer* player = AppContext::sharedContext()->sharePianoPlayer();
    // Set before startPlay so the first coming notes reach the staff; onExit withdraws it.
    player->delegate = this;
    // The shared player is added only when it has no parent; one already attached elsewhere stays
    // there.
    if (!player->getParent()) addChild(player);
    // Only a result of 1 counts as loaded. On failure the showcase stays open with an empty staff
    // and prints the reason.
    if (player->loadMusic(kSong, false, 0, 0, false) != 1) {
        say(std::string("cannot load ") + kSong);
        return;
    }
    player->setAutoPlay(PlayModeNonStop);
    player->startPlay(false);
    say("song " + std::string(kSong));
}

void StaveShowcase::onExit() {
    PianoPlayer* player = AppContext::sharedContext()->sharePianoPlayer();
    // The player outlives this layer, so the pointer is cleared, unless another delegate has
    // replaced it meanwhile.
    if (player->delegate == this) player->delegate = nullptr;
    Layer::onExit();
}

int StaveShowcase::shownNote(int note) const {
    // Spreads song notes over the drum rows by remainder: note 60 gives 60 % 8 = 4, which shows
    // row 35. Coming and sounding notes both pass through here, so they still match on the staff.
    return mode == StaveView::kDrums ? kDrumRows[note % 8] : note;
}

void StaveShowcase::sayNote(const char* what, int note, int index) {
    const StaveNoteSprite* sprite = stave->getNotes().at(static_cast<size_t>(index));
    if (!sprite) return;
    // Sprite positions are relative to the staff, so they are converted to world coordinates
    // before printing, cut to whole numbers.
    const stage::Vec2 at = stave->convertToWorldSpace(sprite->getPosition());
    say(std::string("staff ") + what + " " + std::to_string(note) + " x " +
        std::to_string(static_cast<int>(at.x)) + " y " + std::to_string(static_cast<int>(at.y)));
}

void StaveShowcase::pianoKeyDown(int note) {
    ShowcaseVoice::pianoKeyDown(note);
    // A key press has no song time, so -1 is passed. A refused note ends here; an accepted one is
    // taken to be the last in the list, hence count - 1.
    if (!stave->addNote(note, 0, -1, 0, "")) return;
    sayNote("note", note, static_cast<int>(stave->getNotes().count()) - 1);
}

void StaveShowcase::playComingNoteNotify(MidiEvent* event) {
    if (event->getType() != MidiEvent::NoteOn) return;
    const int note = shownNote(event->note);
    // The event's lyric may be null, while the staff is given an empty text instead.
    const char* lyric = event->lyricWord ? event->lyricWord : "";
    if (!stave->addNote(note, 0, event->time, 0, lyric)) return;
    sayNote("coming", note, static_cast<int>(stave->getNotes().count()) - 1);
}

void StaveShowcase::playNoteNotify(MidiEvent* event) {
    if (!event->isMelodyEvent()) return;
    const int note = shownNote(event->note);
    const auto& notes = stave->getNotes();
    // Prints the matching notes that are not yet hit, and so has to run before hitNote below. Note
    // and time must both agree, which tells repeats of the same pitch apart.
    for (size_t i = 0; i < notes.count(); ++i)
        if (!notes[i]->isHit() && notes[i]->getNote() == note && notes[i]->getTime() == event->time)
            sayNote("hit", note, static_cast<int>(i));
    stave->hitNote(note, event->time, event->duration);
}

void StaveShowcase::update(float dt) {
    stave->updateStaveDeltaTime(dt);
    // The player counts in milliseconds and the staff takes seconds: 1500 becomes 1.5. Free play
    // has no song clock to pass.
    if (mode != StaveView::kFreePlay)
        stave->setCurrentPlayTime(AppContext::sharedContext()->sharePianoPlayer()->playTime / 1000.0);
    stave->updateAllNoteSprites(dt);
    // Each frame's time is cut to whole milliseconds, so a frame of 0.0167 s adds 16.
    elapsedMs += static_cast<int>(dt * 1000);
    const size_t count = stave->getNotes().count();
    // Fewer notes than at the last frame means some have left the staff; going from 5 to 3 prints
    // 2.
    if (count < shownNotes) say("staff left " + std::to_string(shownNotes - count));
    shownNotes = count;
    // At most one report for each counted second. An empty staff returns before the second is
    // recorded, so a note arriving later in that second is still reported.
    if (elapsedMs / 1000 == reportedSecond || count == 0) return;
    reportedSecond = elapsedMs / 1000;
    sayNote("first", stave->getNotes().at(0)->getNote(), 0);
}
