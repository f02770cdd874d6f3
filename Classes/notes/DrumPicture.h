// The picture of each General MIDI drum note, shared by the drum kit, its falling notes and the stave.
#pragma once

// The kit's picture of a drum note (the crash shows the closed hi-hat), or `fallback` for a note without one.
const char* drumNotePicture(int note, const char* fallback);
