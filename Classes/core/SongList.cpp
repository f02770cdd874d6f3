// One page of the song catalogue: entries from an album list, a play list, a stored list or a
// server page, with the album locks, the table geometry and the stored-list file.
#include "SongList.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "AppContext.h"
#include "ListDocument.h"
#include "MyExtAPIs.h"
#include "OnlineSongDelegate.h"
#include "ServiceHosts.h"
#include "SongListManager.h"
#include "stage/FileUtils.h"
#include "stage/HttpClient.h"
#include "stage/HttpResponse.h"

namespace {

using myextapis::MyExtAPIs;

constexpr float kEventDelay = 0.005f;      // seconds before a list's event reaches its receiver
constexpr size_t kMaxDocument = 33554432;  // longest song list document accepted (32 MiB)
constexpr int kDefaultPageSize = 20;       // page size of a server page that names none
constexpr int kTestModeSongs = 10;         // most songs of a play list in song test mode
constexpr int kRandomInstrumentRows = 15;  // rows a random play-list instrument is drawn from
constexpr const char* kUserMidiList = "user_midi.pls";
constexpr const char* kDownloadedList = "mydownloaded.pls";

// The scheme is looked for anywhere in the text, not just at its start, and in lower case only;
// text without it is taken as an asset or file name.
bool isServerSource(const std::string& source) {
    return source.find("http://") != std::string::npos || source.find("https://") != std::string::npos;
}

// The stored list at `path`, or the downloaded songs' list for an empty path.
std::string storedListPath(const std::string& path) {
    // The default file lies in the writable directory, while a given path is used exactly as
    // passed, so callers supply a full one.
    return path.empty() ? stage::FileUtils::shared()->getWritablePath() + kDownloadedList : path;
}

// A server's local path kept inside the writable directory; empty when it would leave it.
std::string confinedPath(const std::string& path) {
    // An empty path and a refused one give the same empty result, so one bad path costs the entry
    // its file location but not its place in the list.
    if (path.empty() || !SongItem::isSafeRelativePath(path)) return "";
    return stage::FileUtils::shared()->getWritablePath() + path;
}

// The entry of one "songs" element (positions: id, title, artist, melody, unused, extra value,
// status, instrument, album flag, local path); null when it has fewer than six values.
SongItem* songFromDocument(const nlohmann::json& element, bool fromServer) {
    // Only the first six positions are required. Shorter elements of six to nine values still
    // load, with status 13, instrument 0, no album flag and an empty path standing in for what is
    // absent.
    if (!element.is_array() || element.size() < 6) return nullptr;
    SongItem* item = SongItem::create();
    item->setSongId(jsonTextAt(element, 0));
    item->title = jsonTextAt(element, 1);
    item->artist = jsonTextAt(element, 2);
    item->melodyCode = jsonIntAt(element, 3, 0);
    item->extraValue = jsonIntAt(element, 5, 0);
    item->status = jsonIntAt(element, 6, 13);
    item->instrument = jsonIntAt(element, 7, 0);
    item->source = jsonIntAt(element, 8, 0) != 0 ? kSourceOnlineAlbum : kSourceOnline;
    std::string path = jsonTextAt(element, 9);
    // A server's text is checked and placed under the writable directory; a stored list's path is
    // taken unchanged, because savePlayList writes the path as getLocalPath gives it.
    item->localPath = fromServer ? confinedPath(path) : path;
    return item;
}

// A special row of the list (source 0) with `title`.
SongItem* specialItem(const std::string& title) {
    SongItem* item = SongItem::create();
    item->title = title;
    item->source = kSourceSpecial;
    return item;
}

}  // namespace

// A loaded list's locks are brought up to date just before its receiver hears of it.
SongList::SongList()
    : events(this, kEventDelay, [this](int event) {
          if (event == kSongListLoaded) refreshSongLockStatus();
      }) {}

SongList* SongList::create() {
    return stage::createAutoreleased<SongList>();
}

SongList::~SongList() {
    if (header) header->release();
    if (tailer) tailer->release();
    if (manager) manager->release();
}

// The reset has to come first, since it clears both the address and the album flag set below it.
void SongList::setHttpUrl(const std::string& source, bool albumList) {
    reset();
    url = source;
    isAlbumList = albumList;
}

// The header and tailer rows, the page factory, the page size, the album number and the collapse
// and row settings survive a reset; a caller reusing the list for another source sets those
// itself.
void SongList::reset() {
    // A late answer would otherwise fill the list with the page it was asked for before.
    if (loading) stage::HttpClient::shared()->cancel(this);
    loadState = kListIdle;
    pageIndex = 0;
    collapseNumber = -1;
    url.clear();
    loading = false;
    totalCount = 0;
    isAlbumList = false;
    isLocal = false;
    pageParsed = false;
    removeAllSongs();
    refreshSongLockStatus();
}

// A finished list returns at once and posts no event, so loading it again needs reset or
// setHttpUrl first. Local sources are read within this call and end as finished; server sources
// end later, in onListCompleted.
int SongList::downloadSongList(bool clear, bool nextPage) {
    if (loadState == kListFinished) return 1;
    if (!isServerSource(url)) {
        isLocal = true;
        if (isAlbumList)
            loadLocalAlbum(url);
        else
            loadLocalPlaylist(url, true);
        if (url.find(kUserMidiList) != std::string::npos) {
            // The entry goes in after the load, which empties the list. Its status of 10 gives 10
            // - 10 = 0 in the lock rule, so it is open from level 0 upward.
            SongItem* entry = specialItem("Load My MIDI");
            entry->artist = "load your midi from file explorer";
            entry->status = 10;
            entry->instrument = 0;
            songs.insert(0, entry);
        }
        loadState = kListFinished;
        notifyDelegate(kSongListLoaded, 0);
        return 1;
    }
    isLocal = false;
    if (loading) return 1;
    // The page moves on only after the previous one was parsed. If page 2 fails, pageParsed stays
    // false, so the next call asks for page 2 again instead of skipping to page 3.
    if (nextPage && pageParsed) {
        if (!manager) return 1;
        pageIndex += 1;
        url = manager->makeHttpUrlForSongList(pageIndex);
        pageParsed = false;
    }
    if (clear) removeAllSongs();
    if (!ServiceHosts::canRequest(url)) {
        // A refused address leaves the list in the same state as a failed request, so it is not
        // finished and may be asked for again.
        loadState = kListMore;
        notifyDelegate(kSongListFailed, 0);
        return 1;
    }
    notifyDelegate(kSongListRequestStarted, 0);
    // Until the answer arrives this flag turns further calls away, which keeps a page from being
    // requested and appended twice. Passing `this` to the request is what lets reset cancel it.
    loading = true;
    loadState = kListRequesting;
    ServiceHosts::get(url, "", this, [this](stage::HttpResponse* response) { onListCompleted(response); });
    return 0;
}

void SongList::onListCompleted(stage::HttpResponse* response) {
    loading = false;
    // Set before the outcome is known: a failure leaves the list open to a retry, and a good page
    // lets parseHttpSongList decide whether it is finished.
    loadState = kListMore;
    if (!response->isSucceed()) {
        notifyDelegate(kSongListFailed, 0);
        return;
    }
    const std::vector<char>& body = response->getResponseData();
    parseHttpSongList(body.data(), body.size(), true);
}

void SongList::parseHttpSongList(const char* text, size_t length, bool fromServer) {
    const char* end = text ? text + length : nullptr;
    // Anything before the first bracket, such as a byte order mark, is skipped. The size limit
    // counts from that bracket, and null or bracketless text is reported as a failure.
    const char* start = text ? std::find_if(text, end, [](char c) { return c == '[' || c == '{'; }) : nullptr;
    if (!start || start == end || size_t(end - start) > kMaxDocument) {
        notifyDelegate(kSongListFailed, 0);
        return;
    }
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so takes the same failure path as a top-level array.
    nlohmann::json document = nlohmann::json::parse(start, end, nullptr, false);
    if (!document.is_object()) {
        notifyDelegate(kSongListFailed, 0);
        return;
    }
    totalCount = jsonInt(document, "count", 0);
    pageSize = jsonInt(document, "limitNum", 0);
    if (pageSize == 0) pageSize = kDefaultPageSize;
    bool userDatabase = manager && manager->getListStyle() == 7;
    auto list = document.find("songs");
    if (list != document.end() && list->is_array()) {
        for (const nlohmann::json& element : *list) {
            SongItem* item = songFromDocument(element, fromServer);
            if (!item) continue;
            if (allOpen) item->lock = kLockOpen;
            if (userDatabase) item->setBaseHttpUrl(ServiceHosts::userSongDatabaseRoot());
            songs.add(item);
        }
    }
    // The entries of all pages so far are compared with the server's count. With a count of 45 and
    // pages of 20, the list has more after 20 and 40 entries and is finished at 45. A document
    // without a count finishes at once.
    loadState = static_cast<int>(songs.count()) < totalCount ? kListMore : kListFinished;
    pageParsed = true;
    notifyDelegate(kSongListLoaded, 0);
}

int SongList::loadLocalAlbum(const std::string& name) {
    isLocal = true;
    // Entries are dropped before the asset is read, so a failed read leaves the list empty.
    removeAllSongs();
    std::vector<uint8_t> bytes;
    AppContext::readDataFromAsset(name, bytes);
    nlohmann::json document = parseListText(bytes.data(), bytes.size());
    auto list = document.is_object() ? document.find("list") : document.end();
    if (!document.is_object() || list == document.end() || !list->is_array()) return 0;
    int index = 0;
    for (const nlohmann::json& album : *list) {
        SongItem* item = specialItem(jsonText(album, "title"));
        item->artist = jsonText(album, "des");
        item->stageIndex = index++;
        item->instrument = jsonInt(album, "instrument", defaultInstrument);
        item->localPath = jsonText(album, "path");
        songs.add(item);
    }
    totalCount = pageSize = static_cast<int>(songs.count());
    return 1;
}

int SongList::loadLocalPlaylist(const std::string& name, bool clear) {
    isLocal = true;
    // Guards the subtraction below, which cuts a four-character extension: "a.pls" becomes "a.txt"
    // in song test mode or when the name holds no ".pls".
    if (name.size() < 4) return 0;
    AppContext* context = AppContext::sharedContext();
    bool packed = name.find(".pls") != std::string::npos && !context->songTestMode;
    nlohmann::json document = readListDocument(packed ? name : name.substr(0, name.size() - 4) + ".txt");
    if (!document.is_object()) return 0;
    // Clearing waits until a document was read, so an unreadable asset leaves the present entries
    // alone. The name and "list" checks come later and can still end with an emptied list.
    if (clear) removeAllSongs();
    std::string ownName = jsonText(document, "name");
    // A document belongs to every asked name that holds its own name less the extension.
    if (ownName.size() >= 4 && name.find(ownName.substr(0, ownName.size() - 4)) == std::string::npos)
        return 0;
    auto list = document.find("list");
    if (list == document.end() || !list->is_array()) return 0;
    std::string folder = jsonText(document, "folder");
    bool fluteOnly = !context->instrumentChoice && context->isCurrentFluteStyle();
    int added = 0;
    for (const nlohmann::json& song : *list) {
        // Counts songs added, not elements seen, so songs skipped below do not use up the test
        // mode limit.
        if (context->songTestMode && added >= kTestModeSongs) break;
        if (!song.is_object()) continue;
        int blow = jsonInt(song, "blow", 1);
        // Songs marked 0 for "blow" are left out only when the player has no instrument choice and
        // the current style is flute; otherwise they stay and just lose instruments from 130 up.
        if (blow == 0 && fluteOnly) continue;
        int melody = jsonInt(song, "melody", 0);
        int instrument = jsonInt(song, "instr", defaultInstrument);
        // A song without "instr" takes defaultInstrument, and a negative value from either place
        // draws row 0 to 14.
        if (instrument < 0) instrument = AppContext::getInstrumentByIndex(lrand48() % kRandomInstrumentRows);
        // This follows the draw so that it covers random instruments too: a drawn 131 for a song
        // with "blow" 0 becomes 0.
        if (instrument >= 130 && (melody == 99 || blow == 0)) instrument = 0;
        SongItem* item = SongItem::create();
        item->title = jsonText(song, "title");
        item->artist = jsonText(song, "artist");
        item->blowStyle = blow;
        item->source = kSourcePlayList;
        item->melodyCode = melody;
        // At 20 the status test in refreshSongLockStatus can never open the song, so its lock
        // comes from the stage counter.
        item->status = 20;
        // A song's own folder replaces the document's. The two parts are joined without a
        // separator, so the folder text must end in one.
        item->localPath = jsonText(song, "folder", folder) + jsonText(song, "path");
        item->instrument = instrument;
        songs.add(item);
        ++added;
    }
    totalCount = pageSize = added;
    refreshSongLockStatus();
    return 1;
}

void SongList::loadPlayList(const std::string& path, const std::string& extraList) {
    isLocal = true;
    loadState = kListFinished;
    removeAllSongs();
    std::vector<uint8_t> payload;
    // The parser posts its event before the entries are decoded and marked below. That works
    // because the event is delivered after a delay, by which time the entries are complete.
    if (AppContext::readPackedDataFromFile(storedListPath(path), payload) > 0)
        parseHttpSongList(reinterpret_cast<const char*>(payload.data()), payload.size(), false);
    else
        notifyDelegate(kSongListFailed, 0);
    for (SongItem* item : songs) {
        // Undoes the encoding applied by savePlayList; the two must change together. After a
        // failed read the list is empty and the loop does nothing.
        item->title = MyExtAPIs::URLDecode(item->title);
        item->artist = MyExtAPIs::URLDecode(item->artist);
        item->source = kSourceStored;
        item->lock = kLockOpen;
    }
    if (extraList.empty()) return;
    // Marks where the stored songs end, so that only the entries appended after it become demo
    // songs and stay out of the saved file.
    size_t stored = songs.count();
    loadLocalPlaylist(extraList, false);
    for (size_t i = stored; i < songs.count(); ++i) {
        songs.at(i)->source = kSourceDemo;
        songs.at(i)->lock = kLockOpen;
    }
}

int SongList::savePlayList(const std::string& path) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (SongItem* item : songs) {
        if (item->source == kSourceDemo) continue;
        // The order must match the positions read by songFromDocument. The two zeros after the
        // melody are the unused value and the extra value; the one before the path is the album
        // flag.
        entries.push_back({item->getSongId(), MyExtAPIs::URLEncode(item->title),
                           MyExtAPIs::URLEncode(item->artist), item->melodyCode, 0, 0, item->status,
                           item->instrument, 0, item->getLocalPath()});
    }
    // The count is of the songs written, so the list reads back as finished.
    nlohmann::ordered_json document;
    document["status"] = 0;
    document["count"] = entries.size();
    document["startPage"] = 0;
    document["listStyle"] = 0;
    // An empty list writes 0 here, which the parser turns into its default page size of 20.
    document["limitNum"] = entries.size();
    document["songs"] = std::move(entries);
    // Bytes that are not UTF-8 (a server's id, say) are replaced rather than failing the whole list.
    std::string text = document.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return AppContext::packAndSaveDataToFileEx(text.data(), text.size(), storedListPath(path), "", ".pls");
}

// The same object wins over any look-alike. Otherwise an entry with an id is matched by id alone,
// and one without an id by path; an empty path matches nothing, so entries lacking both are not
// confused.
size_t SongList::indexOfSame(SongItem* item) const {
    size_t own = songs.indexOf(item);
    if (own != songs.npos) return own;
    const std::string& path = item->getLocalPath();
    for (size_t i = 0; i < songs.count(); ++i) {
        SongItem* entry = songs.at(i);
        if (!entry->getSongId().empty() ? entry->getSongId() == item->getSongId()
                                        : !path.empty() && entry->getLocalPath() == path)
            return i;
    }
    return songs.npos;
}

void SongList::addSongItem(SongItem* item, int index) {
    if (!item) return;
    size_t existing = indexOfSame(item);
    // The held reference keeps the entry alive between removal and insertion, when the array no
    // longer owns it. If a matching entry exists, that one is moved and `item` itself is not
    // stored.
    stage::RefPtr<SongItem> entry(existing != songs.npos ? songs.at(existing) : item);
    if (existing != songs.npos) songs.removeAt(existing);
    // The index applies after the removal: moving A to 2 in A B C D gives B C A D.
    songs.insert(index < 0 ? songs.count() : size_t(index), entry.get());
    totalCount = static_cast<int>(songs.count());
}

void SongList::removeSongItem(SongItem* item) {
    if (!item) return;
    songs.removeAt(indexOfSame(item));
    totalCount = static_cast<int>(songs.count());
}

void SongList::removeAllSongs() {
    songs.clear();
}

void SongList::setSpecialItem(SongItem*& row, const char* text, int action) {
    if (!text) {
        if (row) row->release();
        row = nullptr;
        return;
    }
    if (!row) {
        row = specialItem(text);
        // A new row is autoreleased, so it is retained here to outlive the current pool; the
        // removal branch and the destructor give that reference back.
        row->retain();
    }
    row->title = text;
    row->action = action;
}

void SongList::setHeaderItem(const char* text, int action) {
    setSpecialItem(header, text, action);
}

void SongList::setTailerItem(const char* text, int action) {
    setSpecialItem(tailer, text, action);
}

int SongList::getDisplayLine(bool all) const {
    int perRow = std::max(countPerRow, 1);
    // Rounds up, so a part-filled row takes a line: 7 songs at 3 per row need 3 rows, or 5 lines
    // with a header and a tailer.
    int rows = (static_cast<int>(songs.count()) + perRow - 1) / perRow;
    int lines = (header ? 1 : 0) + (tailer ? 1 : 0) + rows;
    if (!all && collapseNumber > 0 && collapseNumber < lines) return collapseNumber;
    return lines;
}

// For those 5 lines, a collapse to 4 leaves 2 song rows, giving 2 + 3 x 2 = 8 entries. Only the
// last row can be part-filled, and a collapse always hides it, so the product never exceeds the
// songs held.
int SongList::getDisplayCount(bool all) const {
    int special = (header ? 1 : 0) + (tailer ? 1 : 0);
    int lines = getDisplayLine(true);
    if (all || collapseNumber <= 0 || collapseNumber >= lines)
        return special + static_cast<int>(songs.count());
    // A collapse shorter than the special rows shows no songs, never a negative count.
    return special + std::max(countPerRow, 1) * std::max(collapseNumber - special, 0);
}

SongItem* SongList::getDisplayItem(int line, int column) const {
    int perRow = std::max(countPerRow, 1);
    int first = header ? 1 : 0;
    if (line < 0 || column < 0 || column >= perRow) return nullptr;
    if (header && line == 0) return header;
    int rows = (static_cast<int>(songs.count()) + perRow - 1) / perRow;
    if (tailer && line == first + rows) return tailer;
    return songs.at(size_t(line - first) * perRow + column);
}

int SongList::getTotalPage() const {
    if (pageSize <= 0) return 0;
    // Rounds up: 45 songs at 20 per page make 3 pages.
    return (totalCount + pageSize - 1) / pageSize;
}

void SongList::setListUrlManager(SongListManager* pages) {
    // The new factory is retained before the old one is released, so setting the same one again
    // cannot destroy it in between.
    if (pages) pages->retain();
    if (manager) manager->release();
    manager = pages;
}

// The counter packs album x 100 + song. At 203, albums below 2 are open and those above are
// locked; in album 2, songs 0 to 2 are open, song 3 is due and later ones are locked. A list with
// album number 0 is thus fully open once the counter reaches 100.
int SongList::stageLock(int index, int counter) const {
    int album = counter / 100;
    int song = counter % 100;
    if (albumNumber < album) return kLockOpen;
    if (albumNumber > album) return kLockLocked;
    if (index == song) return kLockDue;
    return index < song ? kLockOpen : kLockLocked;
}

void SongList::refreshSongLockStatus() {
    AppContext* context = AppContext::sharedContext();
    int level = context->getCurrentLevelByScore(context->getUserScore());
    int counter = context->getCurrentLevel();
    int count = static_cast<int>(songs.count());
    for (int i = 0; i < count; ++i) {
        SongItem* item = songs.at(i);
        if (item->source == kSourceDemo || item->source == kSourceStored) {
            item->lock = kLockOpen;
        } else {
            // A status below 20 opens at level status - 10, so 13 needs level 3. What this leaves
            // locked gets a second chance from the stage counter below, except special rows and
            // online albums.
            item->lock = item->status < 20 && item->status - 10 <= level ? kLockOpen : kLockLocked;
            if (item->lock == kLockLocked && item->source != kSourceSpecial &&
                item->source != kSourceOnlineAlbum) {
                // Uses the same album x 100 + index form as the stage counter; entries already
                // opened by status keep their earlier value.
                item->stageIndex = albumNumber * 100 + i;
                item->lock = stageLock(i, counter);
            }
        }
        item->listSongCount = count;
        // Open songs get 20. In album 1 the others start at 8 and lose one every three songs, so
        // index 0 to 2 gives 8, 3 to 5 gives 7, and 12 onward stays at 4.
        if (item->lock == kLockOpen)
            item->mistakeAllowance = 20;
        else
            item->mistakeAllowance = albumNumber == 1 ? std::max(8 - i / 3, 4) : 4;
    }
}

// Counting stops at the first higher status, so statuses 10, 10, 13, 10 give 2.
int SongList::getFreeSongCount() const {
    int count = 0;
    while (count < static_cast<int>(songs.count()) && songs.at(count)->status <= 10) ++count;
    return count;
}
