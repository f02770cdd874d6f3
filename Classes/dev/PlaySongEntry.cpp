// The developer entry "play:A:I".
#include "PlaySongEntry.h"

#include <cstdio>

#include "AppContext.h"
#include "SongItem.h"
#include "SongList.h"
#include "play/PlayScene2.h"

namespace {

// Reads "A:I" into two numbers of 0 or more.
bool parseArgs(const std::string& args, int& album, int& song) {
    // The extra %c catches trailing text: "2:5" fills two fields and passes, "2:5x" fills three
    // and fails, "2" fills one and fails. Negative numbers are read but then refused.
    char tail = 0;
    return std::sscanf(args.c_str(), "%d:%d%c", &album, &song, &tail) == 2 && album >= 0 && song >= 0;
}

// The song browser's album list in the current language.
const char* albumListName() {
    return AppContext::sharedContext()->language == 0 ? "albumlist_tarmbel_en.txt" : "albumlist_tarmbel.txt";
}

}  // namespace

stage::Scene* createPlaySongScene(const std::string& args, std::string& error) {
    int albumIndex = 0, songIndex = 0;
    if (!parseArgs(args, albumIndex, songIndex)) {
        error = "play needs ALBUM:SONG, two numbers from 0 (got \"" + args + "\")";
        return nullptr;
    }
    AppContext* context = AppContext::sharedContext();
    context->setInstrument(0);
    // Undoes the competition mode that createCompetitionScene sets in the same shared context.
    context->competitionMode = 0;
    SongList* albums = SongList::create();
    albums->setHttpUrl(albumListName(), true);
    albums->downloadSongList(true, false);
    // parseArgs has ruled out negatives, so only the upper end needs a check. With 3 albums, index
    // 3 is refused.
    if (albumIndex >= static_cast<int>(albums->songs.count())) {
        error = "no album " + std::to_string(albumIndex) + " in " + albumListName();
        return nullptr;
    }
    SongItem* album = albums->songs.at(static_cast<size_t>(albumIndex));
    SongList* songs = SongList::create();
    songs->setHttpUrl(album->localPath, false);
    // The album's number and instrument are put on the list before it is read.
    songs->albumNumber = album->stageIndex;
    songs->defaultInstrument = album->instrument;
    songs->downloadSongList(true, false);
    if (songIndex >= static_cast<int>(songs->songs.count())) {
        error = "no song " + std::to_string(songIndex) + " in " + album->localPath;
        return nullptr;
    }
    // The scene call takes no song, so the choice travels through the shared context and must be
    // stored first.
    context->setSongItem(songs->songs.at(static_cast<size_t>(songIndex)));
    return PlayScene2::scene(false);
}
