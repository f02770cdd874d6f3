// The page factory of a song list screen: the source of each page for a list style and a search
// keyword, and a cache of up to five page lists.
#pragma once

#include <string>

#include "SongList.h"
#include "stage/Ref.h"
#include "stage/RefArray.h"

class SongSearchKeyWordList;

class SongListManager : public stage::Ref {
public:
    // A new manager of list style 0 without a keyword, autoreleased.
    static SongListManager* create();
    bool init() { return true; }
    ~SongListManager() override;

    // 0 to 9 server list styles (7 the user song database), 10 the app's album list, above 10 none of
    // their own; drops the cached lists.
    void setListStyle(int style);
    int getListStyle() const { return listStyle; }
    // The search keyword of the next pages.
    void setSearchKeyWord(const std::string& keyword) { searchKeyword = keyword; }
    const std::string& getSearchKeyWord() const { return searchKeyword; }
    // Clears the keyword and drops the cached lists.
    void reset();
    // Drops the cached lists.
    void removeAllSongList() { pageLists.clear(); }

    // The source of page `page`: a server address, an album-list asset, or empty.
    std::string makeHttpUrlForSongList(int page) const;
    // The list for page `page`, from the cache or made (and cached with `cache`), with its source
    // set but not loaded; a list still loading is never handed out for another page.
    SongList* getSongListByPageIndex(int page, bool cache);
    // The keyword list, made on first use.
    SongSearchKeyWordList* getSongSearchKeyWordList();

private:
    int listStyle = 0;                             // list style of the pages
    std::string searchKeyword;                     // search keyword of the pages; empty for none
    stage::RefArray<SongList> pageLists;           // cached pages, oldest first
    SongSearchKeyWordList* keywordList = nullptr;  // made on first use; retained
};
