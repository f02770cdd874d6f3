// Fuzz entry of the list documents: the bytes read as an album list, a play list (with and without
// locks, as songs of the browser) and, packed, as a stored song list.
#include <cstdint>

#include "AlbumList.h"
#include "AppContext.h"
#include "FuzzWorld.h"
#include "PlayList.h"
#include "SongList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzworld::World& world = fuzzworld::World::shared();
    AppContext* context = AppContext::sharedContext();
    // English in song test mode reads the album list as plain text.
    context->language = 0;
    context->songTestMode = true;
    world.put("albumlist_1_en_temp.txt", data, size);
    AlbumList albums;
    albums.loadAlbumList();

    context->songTestMode = false;
    world.put("playlist_fuzz_1.txt", data, size);
    PlayList list;
    list.loadPlaylist("playlist_fuzz_1.txt", 3);
    SongList* songs = SongList::create();
    songs->retain();
    songs->loadLocalPlaylist("playlist_fuzz_1.txt", true);
    songs->loadLocalAlbum("playlist_fuzz_1.txt");

    if (AppContext::packAndSaveDataToFileEx(data, size, "stored.mid", world.dir(), ".pls") == 1)
        songs->loadPlayList(world.dir() + "stored.pls", "playlist_fuzz_1.txt");
    songs->release();
    fuzzworld::World::settle();
    return 0;
}
