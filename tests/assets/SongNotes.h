// Reading a song asset the way the player does (packed ".sht" first, then plain ".mid") and counting its
// notes.
#pragma once

#include <array>
#include <string>

namespace assets {

// What a song file holds.
struct SongNotes {
    bool parsed = false;            // the MIDI reader accepted the file
    std::array<int, 16> channel{};  // sounding note-ons per channel index
    int trackOne = 0;               // sounding note-ons in the file's second track (track 1)
    int total = 0;                  // all sounding note-ons
};

// The notes of the song at asset path `path` (its last 4 characters are the extension to replace).
SongNotes readSong(const std::string& path);

// Why the song lacks the melody its melody code points at; empty when it has it. 98 asks the game to find
// the melody itself, 99 means track 1, codes above 100 add a second channel (hundreds).
std::string melodyProblem(const SongNotes& song, int melodyCode);

}  // namespace assets
