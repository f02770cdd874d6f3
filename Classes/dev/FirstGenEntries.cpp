// Developer entries of the first-generation scenes.
#include "FirstGenEntries.h"

#include <cstdio>

#include "PlaySongEntry.h"
#include "firstgen/PlayScene.h"
#include "firstgen/SongBookScene.h"

stage::Scene* createFirstPlaySongScene(const std::string& args, std::string& error) {
    return selectAlbumSong(args, error) ? PlayScene::scene() : nullptr;
}

stage::Scene* createSongBookScene(const std::string& args, std::string& error) {
    int album = -1;
    char tail = 0;
    if (!args.empty() && (std::sscanf(args.c_str(), "%d%c", &album, &tail) != 1 || album < 0)) {
        error = "songbook takes an album number from 0 (got \"" + args + "\")";
        return nullptr;
    }
    return SongBookScene::scene(album);
}
