// The receiver of an on-screen instrument's presses and releases (the play scenes).
#pragma once

class PianoKeyDelegate {
public:
    // A key was pressed by touch; `note` is the sounding note (a string's zone note, octave applied).
    virtual void pianoKeyDown(int note) = 0;
    // A key pressed by touch came up; `note` is the key's own note with the octave applied.
    virtual void pianoKeyUp(int note) = 0;
    // Hook of the game-mode scenes; the keyboard never calls it.
    virtual void fireKeyTouchEvent(int, int, int) {}

protected:
    // Receivers are never deleted through this interface.
    ~PianoKeyDelegate() = default;
};
