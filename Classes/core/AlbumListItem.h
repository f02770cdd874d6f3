// One album of the album list: its title and the play list of its songs.
#pragma once

#include <string>

#include "stage/Ref.h"

class AlbumListItem : public stage::Ref {
public:
    int index = 0;            // 0-based position in the list, which is the album's level
    std::string title;        // album name shown to the player
    std::string path;         // asset name of the album's play list
    std::string description;  // optional description, empty when absent

    // A new autoreleased item with empty texts.
    static AlbumListItem* create() { return stage::createAutoreleased<AlbumListItem>(); }
    bool init() { return true; }
};
