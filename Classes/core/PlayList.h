// The songs of one album's play list and which of them the total score has opened.
#pragma once

#include <string>

#include "PlayListItem.h"
#include "stage/RefArray.h"

class PlayList {
public:
    int level = 0;                        // the album's level
    stage::RefArray<PlayListItem> items;  // the songs, in list order

    // Loads the play list of album `level` and computes its locks; false (nothing loaded) when the
    // file is missing or invalid or its "name" does not belong to `name`.
    bool loadPlaylist(const std::string& name, int level);
    // Loads the songs alone, without locks; false as above.
    bool loadSongs(const std::string& name);
    // Sets each song's required score and its lock from the total score.
    void refreshSongLockStatus(bool unused = false);
};
