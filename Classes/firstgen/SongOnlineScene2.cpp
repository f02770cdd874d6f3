// The earlier song browser: the catalogue sections at the root, songs that play whatever their
// lock, and a back key that stays at the root.
#include "SongOnlineScene2.h"

#include "AppContext.h"
#include "SongListView2.h"

stage::Scene* SongOnlineScene2::scene() {
    return sceneHolding(create());
}

SongOnlineScene2* SongOnlineScene2::create() {
    return stage::createAutoreleased<SongOnlineScene2>();
}

SongListViewEx2* SongOnlineScene2::createPane(SongItem* entry, int width, int height) {
    return SongListView2::create(entry, width, height);
}

bool SongOnlineScene2::takesAlbumInstrument(int instrument) const {
    return instrument != 0 && AppContext::getInstrumentIcon(instrument);
}

void SongOnlineScene2::playChosenSong(SongItem* entry) {
    playSong(entry, false, 0);
}
