// The songs of one album's play list and which of them the total score has opened.
#include "PlayList.h"

#include "AppContext.h"
#include "ListDocument.h"

// Stores the level before the songs are read, because refreshSongLockStatus works from it. The
// level therefore changes even when the load fails.
bool PlayList::loadPlaylist(const std::string& name, int albumLevel) {
    level = albumLevel;
    if (!loadSongs(name)) return false;
    refreshSongLockStatus(false);
    return true;
}

// Empties the list before any check, so a failed load leaves no songs from the previous one.
bool PlayList::loadSongs(const std::string& name) {
    items.clear();
    nlohmann::json document = readListDocument(name);
    std::string ownName = jsonText(document, "name");
    // A document belongs to every asked name that holds its own name less the extension.
    if (ownName.size() < 4 || name.find(ownName.substr(0, ownName.size() - 4)) == std::string::npos)
        return false;
    auto list = document.find("list");
    if (list == document.end() || !list->is_array()) return false;
    std::string folder = jsonText(document, "folder");
    for (const nlohmann::json& song : *list) {
        std::string title = jsonText(song, "title");
        std::string path = jsonText(song, "path");
        // An entry without a title or path is dropped and takes up no index, so the positions used
        // for the scores count kept songs only.
        if (title.empty() || path.empty()) continue;
        PlayListItem* item = PlayListItem::create();
        item->title = title;
        item->path = folder + path;
        item->artist = jsonText(song, "artist");
        item->melodyCode = jsonInt(song, "melody", 0);
        items.add(item);
    }
    return true;
}

void PlayList::refreshSongLockStatus(bool unused) {
    (void)unused;
    AppContext* context = AppContext::sharedContext();
    int total = context->getUserScore();
    int count = static_cast<int>(items.count());
    for (int j = 0; j < count; ++j) {
        PlayListItem* item = items.at(j);
        // The required score depends on the song's position and on the list's length, so adding or
        // dropping a song can move the scores of the others.
        item->requiredScore = context->getScoreByLevelAndSongindex(level, j, count);
        // Reaching the required score exactly opens the song: with 500 required, a total of 499
        // gives 2 and 500 gives 0.
        item->lock = total < item->requiredScore ? 2 : 0;
    }
}
