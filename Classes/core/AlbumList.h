// The shipped albums, one per score level, each naming the play list of its songs.
#pragma once

#include "AlbumListItem.h"
#include "stage/RefArray.h"

class AlbumList {
public:
    stage::RefArray<AlbumListItem> albums;  // at most 12, in album order

    // Replaces the albums with the album list of the current language; false when it cannot be read.
    bool loadAlbumList();
};
