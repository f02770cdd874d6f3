// The shipped albums, one per score level, each naming the play list of its songs.
#include "AlbumList.h"

#include "AppContext.h"
#include "ListDocument.h"

namespace {

constexpr size_t kMaxAlbums = 12;

// The album list of the language: 0 English, 2 traditional Chinese, else simplified Chinese.
const char* albumListName(const AppContext& context) {
    if (context.language == 0) return context.songTestMode ? "albumlist_1_en_temp.txt" : "albumlist_1_en.pls";
    return context.language == 2 ? "albumlist_1_t.pls" : "albumlist_1.pls";
}

// The localised level title with its first "%d" replaced by the number (the text is never a format).
std::string levelTitle(int index) {
    std::string title = AppContext::LOCALIZE_STRING("piano_level_album", "Piano Level : %d");
    size_t at = title.find("%d");
    if (at != std::string::npos) title.replace(at, 2, std::to_string(index));
    return title;
}

}  // namespace

bool AlbumList::loadAlbumList() {
    albums.clear();
    const AppContext& context = *AppContext::sharedContext();
    nlohmann::json document = readListDocument(albumListName(context));
    auto list = document.is_object() ? document.find("list") : document.end();
    if (list == document.end() || !list->is_array()) return false;
    for (const nlohmann::json& entry : *list) {
        if (albums.count() == kMaxAlbums) break;
        std::string title = jsonText(entry, "title");
        std::string path = jsonText(entry, "path");
        if (title.empty() || path.empty()) continue;
        AlbumListItem* album = AlbumListItem::create();
        album->index = static_cast<int>(albums.count());
        album->title = context.unlockMode == 3 ? levelTitle(album->index) : title;
        album->path = path;
        album->description = jsonText(entry, "des");
        albums.add(album);
    }
    return true;
}
