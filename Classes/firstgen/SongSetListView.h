// The song book's album list: one row a level album, tinted by its index, with title and description.
#pragma once

#include "BookListView.h"
#include "stage/RefArray.h"

class AlbumListItem;

class SongSetListView : public BookListView {
public:
    // A view of w x h, autoreleased.
    static SongSetListView* create(float w, float h);
    using Layer::init;
    bool init(float w, float h);
    // Loads the albums of the current language and builds the table.
    void initData();
    // Selects a row, clamped to the albums.
    void setSelectIndex(int i);
    // The album of the row, null outside the list.
    AlbumListItem* getAlbumItemByIndex(int i) const;
    // The album icon's tint for an album index (by the index modulo 10).
    static stage::Color3B albumTint(int index);

    unsigned numberOfCellsInTableView(stage::TableView* table) override;

private:
    SongSetListView() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    void fillRow(stage::TableViewCell* cell, unsigned row, const stage::Size& size) override;
    // Row taps send 16 (open the album).
    int rowCommand() const override { return 16; }

    stage::RefArray<AlbumListItem> albums;  // from the album list
};
