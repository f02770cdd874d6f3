// The song book's album list.
#include "SongSetListView.h"

#include <algorithm>

#include "AlbumList.h"
#include "MySpriteEx.h"

// The view has no albums until initData is called, and until then every row lookup gives null.
SongSetListView* SongSetListView::create(float w, float h) {
    return stage::createAutoreleased<SongSetListView>(w, h);
}

bool SongSetListView::init(float w, float h) {
    return initView(w, h);
}

void SongSetListView::initData() {
    AlbumList list;
    list.loadAlbumList();
    // Set before buildTable, because the table takes its row count and contents from albums.
    albums = list.albums;
    buildTable();
}

void SongSetListView::setSelectIndex(int i) {
    int last = static_cast<int>(albums.count()) - 1;
    // -1 stands for no selection. With 5 albums, 9 becomes 4 and -3 becomes -1; with none, last is
    // -1 and every index ends there.
    selectedRow = std::clamp(i, -1, last);
}

AlbumListItem* SongSetListView::getAlbumItemByIndex(int i) const {
    if (i < 0 || i >= static_cast<int>(albums.count())) return nullptr;
    return albums.at(static_cast<size_t>(i));
}

stage::Color3B SongSetListView::albumTint(int index) {
    static const stage::Color3B tints[10] = {
        {255, 255, 255}, {255, 200, 200}, {200, 255, 200}, {200, 200, 255}, {255, 255, 160},
        {160, 255, 255}, {255, 160, 255}, {255, 210, 150}, {190, 160, 255}, {160, 220, 160}};
    // The second modulo keeps negative indexes in range: 13 gives 3, and -3 gives -3 + 10 = 7.
    return tints[((index % 10) + 10) % 10];
}

unsigned SongSetListView::numberOfCellsInTableView(stage::TableView*) {
    return static_cast<unsigned>(albums.count());
}

void SongSetListView::fillRow(stage::TableViewCell* cell, unsigned row, const stage::Size& size) {
    AlbumListItem* album = getAlbumItemByIndex(static_cast<int>(row));
    if (!album) return;
    addSeparator(cell, size);
    // The icon is a square of 0.8 row heights centred half a height from the left: in a row of 100
    // it is 80 wide with 10 free on each side.
    int side = static_cast<int>(0.8f * size.height);
    if (MySpriteEx* icon = MySpriteEx::create("Icon@2x.png")) {
        icon->setSize(side, side);
        icon->setPosition(size.height / 2, size.height / 2);
        icon->setColor(albumTint(static_cast<int>(row)));
        cell->addChild(icon, 1);
    }
    addRowText(cell, album->title, size.height, size, true);
    addRowText(cell, album->description, size.height, size, false);
    addRowEnd(cell, ">>", size);
}
