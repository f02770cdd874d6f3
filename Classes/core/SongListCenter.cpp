// Several song lists shown as one table, each with its own header and "More..." rows.
#include "SongListCenter.h"

#include "AppContext.h"
#include "ServiceHosts.h"
#include "SongListManager.h"
#include "stage/FileUtils.h"

namespace {

// Joins several SongList objects into one continuous table: lines are numbered through the lists
// in the order they were added, and getItemByIndex turns a table line into a list and a line
// within it. Clicks and load-more requests use that mapping to reach the right list's download.
// Events travel the other way, from a list through songEventNotify to the single receiver. A
// center built with sections starts its server downloads during init; one built without them stays
// empty until addSongList is called.
constexpr int kHeaderAction = 2;  // a header row loads its list
constexpr int kMoreAction = 1;    // a "More..." row loads the next page
constexpr int kStoredListAction = 3;

// The localised text whose key is the English text itself.
const char* localized(const char* text) {
    return AppContext::LOCALIZE_STRING(text, text);
}

}  // namespace

SongListCenter* SongListCenter::create(bool withSections) {
    return stage::createAutoreleased<SongListCenter>(withSections);
}

bool SongListCenter::init(bool withSections) {
    if (!withSections) return true;
    // The order of these calls is the order of the sections in the table, since each one appends
    // its list.
    addServerSection(6, "Today Free Songs", 5);
    addServerSection(10, "Featured Songs", 4);
    addMidiSection();
    // The only section with a "More..." row; its line count of 0 leaves the collapse number unset.
    addServerSection(1, "New Songs", 0)->setTailerItem(localized("More..."), kMoreAction);
    // The manager is autoreleased and the center takes no reference of its own, so the plain
    // pointer must not be kept once the sections are built.
    lastManager = nullptr;
    return true;
}

SongListCenter::~SongListCenter() {
    // Lists are reference counted and can outlive the center if something else holds them, so they
    // have to drop it as receiver before its memory goes.
    for (SongList* list : lists) list->clearOnlineSongDelegate(this);
}

SongList* SongListCenter::addServerSection(int style, const char* title, int lines) {
    // Each section gets its own manager, because a manager holds just one list style at a time.
    lastManager = SongListManager::create();
    lastManager->setListStyle(style);
    // Page 0 is requested without caching, so the manager keeps no hold on the list; addSongList
    // below is what stores it.
    SongList* list = lastManager->getSongListByPageIndex(0, false);
    list->setListUrlManager(lastManager);
    list->setHeaderItem(localized(title), kHeaderAction);
    if (lines > 0) list->setCallapseNumber(lines);
    addSongList(list);
    // Started after addSongList, so the center is already the list's receiver when the download
    // begins to report.
    list->downloadSongList(true, false);
    return list;
}

void SongListCenter::addMidiSection() {
    SongList* list = SongList::create();
    list->setHeaderItem(localized("MIDI World"), kHeaderAction);
    // There is no page to fetch here. The finished state matters to processClickItem, which asks
    // isLoadFinish before it starts a download for a header row.
    list->loadState = kListFinished;
    SongItem* mine = SongItem::create();
    mine->title = "My MIDI songs";
    mine->artist =
        AppContext::LOCALIZE_STRING("Play my local songs", "Play my local songs [for Advanced User]");
    mine->setSongId("user_midi.pls");
    mine->localPath = stage::FileUtils::shared()->getWritablePath() + "user_midi.pls";
    mine->source = kSourceSpecial;
    // This action is neither the header nor the "More..." one, so processClickItem returns false
    // for the row and leaves opening it to the caller.
    mine->action = kStoredListAction;
    list->addSongItem(mine, 0);
    SongItem* shared = SongItem::create();
    shared->title = "Shared MIDI by others";
    shared->artist = AppContext::LOCALIZE_STRING("Play the midi shared by others",
                                                 "Play the midi shared by others around the world");
    shared->setSongId("user_shared_midi");
    shared->source = kSourceOnlineAlbum;
    shared->setBaseHttpUrl(ServiceHosts::userSongDatabaseRoot());
    list->addSongItem(shared, 0);
    addSongList(list);
}

void SongListCenter::addSongList(SongList* list) {
    if (!list) return;
    lists.add(list);
    list->setCountPerRow(countPerRow);
    list->setOnlineSongDelegate(this);
}

void SongListCenter::setCountPerRow(int count) {
    // Remembered as well as passed on, so that addSongList can give the same width to lists added
    // later.
    countPerRow = count;
    for (SongList* list : lists) list->setCountPerRow(count);
}

void SongListCenter::clearOnlineSongDelegate(OnlineSongDelegate* receiver) {
    if (delegate == receiver) delegate = nullptr;
}

void SongListCenter::songEventNotify(int event, int value) {
    if (delegate) delegate->songEventNotify(event, value);
}

// Must count with the same getDisplayLine(false) as getItemByIndex; otherwise the total would not
// match the lines that can be looked up.
int SongListCenter::getTotalCount() const {
    int total = 0;
    for (SongList* list : lists) total += list->getDisplayLine(false);
    return total;
}

SongItem* SongListCenter::getItemByIndex(int line, int column, SongList** list) const {
    // Preset to the last list, so a line outside the table still names one; loadingMoreFromIndex
    // depends on this. It is null only when there are no lists.
    if (list) *list = lists.empty() ? nullptr : lists.at(lists.count() - 1);
    int before = 0;
    for (SongList* candidate : lists) {
        int lines = candidate->getDisplayLine(false);
        // The range excludes its end, so a list with no lines matches nothing and is passed over.
        if (line >= before && line < before + lines) {
            if (list) *list = candidate;
            return candidate->getDisplayItem(line - before, column);
        }
        before += lines;
    }
    // Beyond the table: the last list, and no entry (not one that its collapse hides).
    return nullptr;
}

bool SongListCenter::processClickItem(int line, int column) {
    SongList* list = nullptr;
    SongItem* item = getItemByIndex(line, column, &list);
    // Ordinary songs and lines without an entry stop here. Past this check an entry was found, so
    // `list` is set and needs no null test below.
    if (!item || item->source != kSourceSpecial) return false;
    if (item->action == kHeaderAction) {
        // A finished list is not loaded again, but the click still counts as handled.
        if (!list->isLoadFinish()) list->downloadSongList(true, false);
        return true;
    }
    if (item->action == kMoreAction) {
        if (!list->isLoadFinish()) list->downloadSongList(false, true);
        return true;
    }
    return false;
}

// The entry itself is ignored, only its list matters. A line past the end loads more of the last
// list, and an empty table does nothing.
void SongListCenter::loadingMoreFromIndex(int line) {
    SongList* list = nullptr;
    getItemByIndex(line, 0, &list);
    if (list) list->downloadSongList(false, true);
}

void SongListCenter::updateProductStatus() {
    for (SongList* list : lists) list->refreshSongLockStatus();
}
