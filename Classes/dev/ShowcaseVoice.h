// The showcases' key receiver: sounds each press through the song player and prints one line for
// every call, headed by the frame number, for the host-run checkers.
#pragma once

#include <string>

#include "notes/PianoKeyDelegate.h"

class ShowcaseVoice : public PianoKeyDelegate {
public:
    // Sounds the note with the current instrument (the drum kit on the drum channel); prints "down NOTE".
    void pianoKeyDown(int note) override;
    // Prints "up NOTE"; the sounded note ends by its own length.
    void pianoKeyUp(int note) override;
    // Prints "frame N TEXT" and flushes, so a checker sees lines in order with the frames.
    static void say(const std::string& text);

protected:
    ~ShowcaseVoice() = default;
};
