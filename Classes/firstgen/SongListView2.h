// A list pane of the earlier song browser: the catalogue sections at the root, smaller rows with
// their own cell layout, and the two entries that open the app's MIDI file and web browsers.
#pragma once

#include "screens/SongListViewEx2.h"

class SongListView2 : public SongListViewEx2 {
public:
    // A pane listing `parent`'s entries (null: the catalogue sections; retained) of width x height
    // points, autoreleased; null on failure.
    static SongListView2* create(SongItem* parent, int width, int height);

    // Header rows as in the live pane; every other row one and a half cell heights.
    stage::Size cellSizeForIndex(stage::TableView* table, unsigned row) override;
    // Only command 14: this pane has no grid.
    void playCommand(int command, int param) override;
    // The MIDI file and web browser entries open the app's browsers; the rest as in the live pane.
    void selectSongItem(int row, int column) override;

    using SongListViewEx2::getSongItemByIndex;
    // The entry of a row (column 0), or null.
    SongItem* getSongItemByIndex(int row) const { return getSongItemByIndex(row, 0); }

protected:
    SongListView2() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // The four catalogue sections, which load themselves.
    SongListCenter* makeRootCenter() override;
    // Albums here carry neither their number nor their instrument into their lists.
    void markAlbumList(SongList* list) override;
    // A header, "More...", album or song row of this pane's own layout.
    void fillCell(stage::TableViewCell* cell, unsigned row, const stage::Size& size) override;

private:
    // A header row: the shadow, a star and the centred white title.
    void fillHeader(stage::TableViewCell* cell, SongItem* entry, const stage::Size& size);
    // A "More..." row: a loading indicator and the title after it.
    void fillMore(stage::TableViewCell* cell, SongItem* entry, const stage::Size& size);
    // An album row: its icon, title and description.
    void fillAlbum(stage::TableViewCell* cell, SongItem* entry, const stage::Size& size);
    // A song row: its title, the play picture and its level when it has one.
    void fillSong(stage::TableViewCell* cell, SongItem* entry, const stage::Size& size);
};
