// The song book's song list: the songs of one album's play list, numbered, with their locks.
#pragma once

#include <memory>
#include <string>

#include "BookListView.h"

class PlayList;
class PlayListItem;

class PlayListView : public BookListView {
public:
    // A view of w x h, autoreleased.
    static PlayListView* create(float w, float h);
    using Layer::init;
    bool init(float w, float h);
    ~PlayListView() override;
    // Loads the play list at path for the album's level and builds the table; nothing for a null path.
    void loadSongList(const char* path, int album);
    // The selected row, within -1 .. rows - 1.
    int getSelectIndex() const;
    int getTotalSongCount() const;
    // The song of row i, null outside the list.
    PlayListItem* getSongItemByIndex(int i) const;
    // The right end of a song row: "Play >>" open, "Try >>" due, nothing (the lock picture) locked.
    static const char* rowEndText(int lock);

    unsigned numberOfCellsInTableView(stage::TableView* table) override;

private:
    PlayListView() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    void fillRow(stage::TableViewCell* cell, unsigned row, const stage::Size& size) override;
    // Row taps send 29 (a song chosen).
    int rowCommand() const override { return 29; }
    // Song rows report to the current command target.
    AppContextDelegate* rowReceiver() const override;

    std::unique_ptr<PlayList> playList;  // the album's songs, or null before loading
    int album = 0;                       // the album index
};
