// The staff showcase: free play's staff over the piano keys, written by key presses, or (":game",
// ":drums") the game and drum staves fed by the song player playing a song by itself.
#pragma once

#include <string>

#include "PianoPlayerDelegate.h"
#include "ShowcaseVoice.h"
#include "stage/Layer.h"

namespace stage {
class Scene;
}
class PianoKeyboard;
class StaveView;

class StaveShowcase : public stage::Layer, public ShowcaseVoice, public PianoPlayerDelegate {
public:
    // The showcase in a scene: no argument for free play, "game" or "drums" for the song-fed staves.
    static stage::Scene* createScene(const std::string& args, std::string& error);
    static StaveShowcase* create(int mode);
    using Layer::init;
    bool init(int mode);
    void onExit() override;

    // Steps the staff the way the scenes do; prints where the first note stands each second.
    void update(float dt) override;
    // Sounds and prints the key, and writes it on the staff at the hit line.
    void pianoKeyDown(int note) override;
    // A coming melody note goes onto the staff.
    void playComingNoteNotify(MidiEvent* event) override;
    // A sounding melody note is hit on the staff.
    void playNoteNotify(MidiEvent* event) override;

private:
    // The piano along the bottom of the window (free play).
    void addKeyboard();
    // Loads the song and lets the player play it by itself.
    void startSong();
    // The note a song note is shown as: itself, or a drum of the sequencer's rows on the drum staff.
    int shownNote(int note) const;
    // Prints the note's place in the window, with a word.
    void sayNote(const char* what, int note, int index);

    int mode = 0;                       // the staff's mode
    StaveView* stave = nullptr;         // child
    PianoKeyboard* keyboard = nullptr;  // child in free play, else null
    int elapsedMs = 0;                  // since the start
    int reportedSecond = 0;             // the last whole second a position was printed for
    size_t shownNotes = 0;              // notes on the staff at the last report
};
