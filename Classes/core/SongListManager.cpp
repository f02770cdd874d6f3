// The page factory of a song list screen: the source of each page for a list style and a search
// keyword, and a cache of up to five page lists.
#include "SongListManager.h"

#include <cstdio>

#include "AppContext.h"
#include "MyExtAPIs.h"
#include "ServiceHosts.h"
#include "SongSearchKeyWordList.h"

namespace {

// Turns a list style, a page number and a search keyword into the source of a page, and hands out
// the SongList that will load it. Callers set the style and keyword first, then call
// getSongListByPageIndex, which takes the source from makeHttpUrlForSongList; starting the
// download is left to them. Pages are found in the cache by number alone and keep the source they
// were given, so the cached lists have to be dropped before a new keyword can reach them.
constexpr size_t kCachedPages = 5;  // most page lists kept
constexpr int kAlbumListStyle = 10;
constexpr int kUserDatabaseStyle = 7;
constexpr int kFreeSongStyle = 6;
constexpr int kSentAsZeroStyle = 5;

}  // namespace

SongListManager* SongListManager::create() {
    return stage::createAutoreleased<SongListManager>();
}

SongListManager::~SongListManager() {
    // Balances the retain in getSongSearchKeyWordList; the pointer is null if the keyword list was
    // never asked for.
    if (keywordList) keywordList->release();
}

void SongListManager::setListStyle(int style) {
    listStyle = style;
    // The cached lists carry sources of the old style and would still match by page number.
    pageLists.clear();
}

void SongListManager::reset() {
    searchKeyword.clear();
    pageLists.clear();
}

std::string SongListManager::makeHttpUrlForSongList(int page) const {
    AppContext* context = AppContext::sharedContext();
    bool chinese = context->language == 1 || context->language == 2;
    // The album list is a file name chosen by language and test mode; page and keyword play no
    // part in it.
    if (listStyle == kAlbumListStyle) {
        if (context->songTestMode) return chinese ? "albumlist_1.txt" : "albumlist_1_en_temp.txt";
        return chinese ? "albumlist_tarmbel.txt" : "albumlist_tarmbel_en.txt";
    }
    if (listStyle < 0 || listStyle > kAlbumListStyle) return "";
    std::string root = listStyle == kUserDatabaseStyle ? ServiceHosts::userSongDatabaseRoot()
                                                       : ServiceHosts::bandDatabaseRoot();
    // Large enough for any values: the fixed text has 51 characters and each int prints at most
    // 11, so 73 and the terminator fit.
    char query[128];
    // Style 5 goes out as 0: with page 2 the query is
    // "?listStyle=0&startPage=2&jsonFormat=1&verifyStatus=10", followed by "&listFreeSong=0".
    std::snprintf(query, sizeof query, "?listStyle=%d&startPage=%d&jsonFormat=1&verifyStatus=10",
                  listStyle == kSentAsZeroStyle ? 0 : listStyle, page);
    std::string url = root + "song_list_ex.php" + query;
    url += listStyle == kFreeSongStyle ? "&listFreeSong=1" : "&listFreeSong=0";
    // Encoded because a keyword may contain "&", spaces or non-ASCII text that would break up the
    // query.
    if (!searchKeyword.empty()) url += "&searchValue=" + myextapis::MyExtAPIs::URLEncode(searchKeyword);
    return url + "&" + context->getHttpAppendInfo();
}

SongList* SongListManager::getSongListByPageIndex(int page, bool cache) {
    // A cached page is returned whatever `cache` says, and its source is not set again.
    for (SongList* cached : pageLists)
        if (cached->getPageIndex() == page) return cached;
    SongList* list = nullptr;
    // With the cache full, the oldest list that is not loading is reused for the new page. A
    // loading one is passed over because its answer belongs to its old page.
    if (cache && pageLists.count() >= kCachedPages) {
        for (SongList* cached : pageLists) {
            if (cached->isLoading()) continue;
            list = cached;
            break;
        }
        if (list) {
            // Holds a reference across the move, since remove may drop the last one before add
            // takes a new one. Adding at the end keeps the cache ordered oldest first.
            stage::RefPtr<SongList> keep(list);
            pageLists.remove(list);
            pageLists.add(list);
        }
    }
    if (!list) {
        list = SongList::create();
        // If all five cached lists are loading, the new list stays out of the cache and is only
        // autoreleased, so the caller must retain it to keep it.
        if (cache && pageLists.count() < kCachedPages) pageLists.add(list);
    }
    list->setHttpUrl(makeHttpUrlForSongList(page), listStyle == kAlbumListStyle);
    list->setPageIndex(page);
    return list;
}

SongSearchKeyWordList* SongListManager::getSongSearchKeyWordList() {
    if (!keywordList) {
        keywordList = SongSearchKeyWordList::create();
        keywordList->retain();
    }
    return keywordList;
}
