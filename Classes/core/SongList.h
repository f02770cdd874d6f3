// One page of the song catalogue: entries from an album list, a play list, a stored list or a
// server page, with the album locks, the table geometry and the stored-list file.
#pragma once

#include <cstddef>
#include <string>

#include "DeferredSongEvent.h"
#include "SongItem.h"
#include "stage/Ref.h"
#include "stage/RefArray.h"

namespace stage {
class HttpResponse;
}

class OnlineSongDelegate;
class SongListManager;

// Load state of a list (`SongList::loadState`).
enum SongListLoadState {
    kListIdle = 0,        // new or reset
    kListFinished = 1,    // everything is loaded
    kListRequesting = 2,  // a server request is under way
    kListMore = 3         // a page arrived and more exist, or the request failed
};

class SongList : public stage::Ref {
public:
    bool isAlbumList = false;         // the source is an album list
    bool isLocal = false;             // the last load came from a local file
    int loadState = kListIdle;        // SongListLoadState
    bool pageParsed = false;          // a server page was parsed since the last paging step
    int totalCount = 0;               // songs of the whole list (server "count", else those loaded)
    int pageSize = 0;                 // songs per page
    int pageIndex = 0;                // page number of this list
    stage::RefArray<SongItem> songs;  // the entries
    bool allOpen = false;             // every entry open regardless of the lock rule (never set here)
    int albumNumber = 0;              // the album shown (1 the first), 0 for other lists
    int collapseNumber = -1;          // most display lines shown; -1 none
    int countPerRow = 1;              // entries per display line
    int defaultInstrument = -1;       // instrument of play-list songs naming none; -1 a random one

    // A new empty list, autoreleased.
    static SongList* create();
    bool init() { return true; }
    ~SongList() override;

    // Resets the list, then sets its source; `albumList` marks an album list.
    void setHttpUrl(const std::string& source, bool albumList);
    const std::string& getHttpUrl() const { return url; }
    // Back to a new list: no entries, no source, idle; a request under way is abandoned.
    void reset();
    // Loads from the source (the next page with `nextPage`; `clear` empties the list first);
    // 0 when a server request went out, else 1.
    int downloadSongList(bool clear, bool nextPage);
    // Reads an album-list asset into album entries; 0 when it cannot be read.
    int loadLocalAlbum(const std::string& name);
    // Reads a play-list asset into song entries (appended unless `clear`); 0 when nothing was read.
    int loadLocalPlaylist(const std::string& name, bool clear);
    // Reads a stored list (empty: the downloaded songs), then appends the demo songs of the play-list
    // asset `extraList` (empty: none).
    void loadPlayList(const std::string& path = "", const std::string& extraList = "");
    // Writes the list, less its demo songs, as a stored list (empty: the downloaded songs); 1 when
    // written.
    int savePlayList(const std::string& path = "");
    // Appends the songs of a song list document; `fromServer` confines its local paths to the writable
    // directory. Reports event 1, or 2 when the text is not a document.
    void parseHttpSongList(const char* text, size_t length, bool fromServer);

    // Puts `item` at `index` (below 0: the end); an entry standing for it already moves there instead.
    void addSongItem(SongItem* item, int index);
    // Removes the entry standing for `item`: the item itself, else one with its id (or its path).
    void removeSongItem(SongItem* item);
    void removeAllSongs();
    // Makes or renames the header row; null removes it.
    void setHeaderItem(const char* text, int action);
    // Makes or renames the "More..." row; null removes it.
    void setTailerItem(const char* text, int action);
    SongItem* getHeaderItem() const { return header; }
    SongItem* getTailerItem() const { return tailer; }

    // Table lines: header, rows of `countPerRow` entries, "More..."; collapsed unless `all`.
    int getDisplayLine(bool all) const;
    // Entries shown: header, tailer and the songs (collapsed: as many rows as the lines allow).
    int getDisplayCount(bool all) const;
    // The entry at a line and column; null beyond the entries.
    SongItem* getDisplayItem(int line, int column) const;
    void setCallapseNumber(int lines) { collapseNumber = lines; }
    void setCountPerRow(int count) { countPerRow = count; }

    int getTotalCount() const { return totalCount; }
    // Pages of the whole list; 0 without a page size.
    int getTotalPage() const;
    void setPageIndex(int page) { pageIndex = page; }
    int getPageIndex() const { return pageIndex; }
    bool isLoadFinish() const { return loadState == kListFinished; }
    bool isLoading() const { return loading; }
    // Receiver of the list's events; not owned.
    void setOnlineSongDelegate(OnlineSongDelegate* receiver) { events.setReceiver(receiver); }
    // Forgets the receiver if it is still `receiver` (a screen going away calls it).
    void clearOnlineSongDelegate(OnlineSongDelegate* receiver) { events.clearReceiver(receiver); }
    OnlineSongDelegate* getOnlineSongDelegate() const { return events.getReceiver(); }
    // The page factory for the next pages (retained).
    void setListUrlManager(SongListManager* pages);
    SongListManager* getListUrlManager() const { return manager; }

    // Sets every entry's lock and mistake allowance from the score level and the stage counter.
    void refreshSongLockStatus();
    // Leading entries whose status is 10 or less.
    int getFreeSongCount() const;
    // Hands `event` to the receiver 0.005 s later; a newer event replaces a waiting one.
    void notifyDelegate(int event, int value) { events.post(event, value); }

private:
    SongList();
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    void onListCompleted(stage::HttpResponse* response);
    // Index of the entry standing for `item`, or RefArray's npos.
    size_t indexOfSame(SongItem* item) const;
    // Makes, renames or (null text) removes a special row.
    static void setSpecialItem(SongItem*& row, const char* text, int action);
    // Lock of song `index` of an album list from the stage counter.
    int stageLock(int index, int counter) const;

    std::string url;                     // asset or file name, or a server address
    bool loading = false;                // a server request is under way
    DeferredSongEvent events;            // the receiver and the event waiting for it
    SongItem* header = nullptr;          // optional header row; retained
    SongItem* tailer = nullptr;          // optional "More..." row; retained
    SongListManager* manager = nullptr;  // page factory; retained
};
