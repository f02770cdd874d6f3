// The picture of each General MIDI drum note.
#include "DrumPicture.h"

// The kit's picture of a drum note (the crash shows the closed hi-hat), or `fallback` for a note without one.
const char* drumNotePicture(int note, const char* fallback) {
    switch (note) {
        case 35:
            return "drum128_bass2.png";
        case 36:
            return "drum128_bass1.png";
        case 37:
            return "drum128_stick.png";
        case 38:
        case 40:
            return "drum128_snare.png";
        case 41:
        case 43:
            return "drum128_lowtom_1.png";
        case 42:
        case 49:
            return "crambal128_closed_hihat.png";
        case 45:
        case 47:
            return "drum128_midtom_1.png";
        case 46:
            return "crambal128_open_hihat.png";
        case 48:
        case 50:
            return "drum128_hitom_1.png";
        case 52:
        case 57:
            return "crambal128_crymbal.png";
        default:
            return fallback;
    }
}
