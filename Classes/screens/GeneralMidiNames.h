// Names and family pictures of the General MIDI programs, as the melody-track picker shows them.
#pragma once

// The program's name in English, or in Chinese with `chinese`; "Unknown" outside 0 to 127.
const char* generalMidiProgramName(int program, bool chinese);
// The picture of the program's family of 8; "music_guitar_e.png" outside 0 to 127.
const char* generalMidiFamilyIcon(int program);
