// One song of a play list, with the score that opens it.
#pragma once

#include <string>

#include "stage/Ref.h"

class PlayListItem : public stage::Ref {
public:
    std::string title;      // song title
    std::string path;       // asset name of the song: the list's folder, then the song's path
    std::string artist;     // artist, empty when absent
    int lock = 2;           // 0 open, 2 locked
    int melodyCode = 0;     // melody channel code of the song
    int requiredScore = 0;  // total score that opens the song

    // A new autoreleased, locked item.
    static PlayListItem* create() { return stage::createAutoreleased<PlayListItem>(); }
    bool init() { return true; }
};
