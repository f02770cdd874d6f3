// The showcases' key receiver: sounds and prints each press.
#include "ShowcaseVoice.h"

#include <cstdio>

#include "AppContext.h"
#include "PianoPlayer.h"
#include "stage/Director.h"

namespace {

// The instrument id that sends a press through playDrumNote, which takes no instrument, instead of
// playNote.
constexpr int kDrumKit = 128;
constexpr int kVelocity = 100;
constexpr int kNoteMs = 600;  // length of a sounded press

}  // namespace

void ShowcaseVoice::pianoKeyDown(int note) {
    // Instrument and player are looked up at each press, so a showcase can switch instruments
    // without telling this class.
    AppContext* context = AppContext::sharedContext();
    PianoPlayer* player = context->sharePianoPlayer();
    if (context->getInstrument() == kDrumKit) {
        player->playDrumNote(note, kVelocity, kNoteMs);
    } else {
        player->playNote(note, context->getInstrument(), kVelocity, kNoteMs, false);
    }
    say("down " + std::to_string(note));
}

void ShowcaseVoice::pianoKeyUp(int note) {
    // Nothing is stopped here, as the press was sounded with a fixed length of kNoteMs.
    say("up " + std::to_string(note));
}

void ShowcaseVoice::say(const std::string& text) {
    std::printf("frame %u %s\n", stage::Director::shared()->getTotalFrames(), text.c_str());
    std::fflush(stdout);
}
