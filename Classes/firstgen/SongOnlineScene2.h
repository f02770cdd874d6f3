// The earlier song browser: the catalogue sections at the root, songs that play whatever their
// lock, and a back key that stays at the root.
#pragma once

#include "screens/SongOnlineSceneEx2.h"

class SongOnlineScene2 : public SongOnlineSceneEx2 {
public:
    // An engine scene holding the browser.
    static stage::Scene* scene();
    // A browser, autoreleased; null on failure.
    static SongOnlineScene2* create();

protected:
    SongOnlineScene2() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // Panes of the earlier browser.
    SongListViewEx2* createPane(SongItem* entry, int width, int height) override;
    // An album of instrument 0 keeps the current instrument.
    bool takesAlbumInstrument(int instrument) const override;
    // Plays at once, whatever the lock.
    void playChosenSong(SongItem* entry) override;
    // Nothing: the root is where this browser ends.
    void backFromRoot() override {}
};
