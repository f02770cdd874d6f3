// The song book's song list.
#include "PlayListView.h"

#include <algorithm>
#include <cstdio>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MySpriteEx.h"
#include "PlayList.h"

// Shows one album's songs as table rows. loadSongList replaces the PlayList and rebuilds the
// table, which asks for the row count and has fillRow draw a row from the song at its index.
// Before the first load there is no list, so the count is zero and lookups give null.
PlayListView* PlayListView::create(float w, float h) {
    return stage::createAutoreleased<PlayListView>(w, h);
}

bool PlayListView::init(float w, float h) {
    return initView(w, h);
}

// Defined here, where PlayList is a complete type; the unique_ptr could not delete it from the
// header's forward declaration.
PlayListView::~PlayListView() = default;

void PlayListView::loadSongList(const char* path, int albumIndex) {
    if (!path) return;
    album = albumIndex;
    playList = std::make_unique<PlayList>();
    playList->loadPlaylist(path, albumIndex);
    buildTable();
}

int PlayListView::getSelectIndex() const {
    // With three songs the range is -1 to 2, so a stale row 5 becomes 2. An empty list makes both
    // bounds -1, which clamp still accepts.
    return std::clamp(selectedRow, -1, getTotalSongCount() - 1);
}

int PlayListView::getTotalSongCount() const {
    return playList ? static_cast<int>(playList->items.count()) : 0;
}

PlayListItem* PlayListView::getSongItemByIndex(int i) const {
    // A selection of -1 may be passed straight in and gives null.
    if (i < 0 || i >= getTotalSongCount()) return nullptr;
    return playList->items.at(static_cast<size_t>(i));
}

const char* PlayListView::rowEndText(int lock) {
    if (lock == 0) return AppContext::LOCALIZE_STRING("Play >>", "Play >>");
    if (lock == 1) return AppContext::LOCALIZE_STRING("Try >>", "Try >>");
    return nullptr;
}

unsigned PlayListView::numberOfCellsInTableView(stage::TableView*) {
    return static_cast<unsigned>(getTotalSongCount());
}

AppContextDelegate* PlayListView::rowReceiver() const {
    return AppContext::sharedContext()->commandTarget;
}

void PlayListView::fillRow(stage::TableViewCell* cell, unsigned row, const stage::Size& size) {
    PlayListItem* song = getSongItemByIndex(static_cast<int>(row));
    if (!song) return;
    addSeparator(cell, size);
    char title[512];
    std::snprintf(title, sizeof title, "%u. %s", row + 1, song->title.c_str());
    float x = 0.05f * size.width;
    addRowText(cell, title, x, size, true);
    addRowText(cell, AppContext::sharedContext()->songTestMode ? "-" : song->artist, x, size, false);
    // A null text stands for a locked song, and only then does the code below draw the picture.
    if (const char* end = rowEndText(song->lock)) return addRowEnd(cell, end, size);
    MySpriteEx* lock = MySpriteEx::create("lock.png");
    if (!lock) return;
    int side = static_cast<int>(size.height / 2);
    lock->setSize(side, side);
    // Anchored at its right edge: in a row of 400 x 60 the picture is 30 wide and covers x 350 to
    // 380.
    lock->setAnchorPoint({1, 0.5f});
    lock->setPosition(0.95f * size.width, size.height / 2);
    lock->setColor({255, 128, 128});
    lock->setOpacity(90);
    cell->addChild(lock, 1);
}
