// Several song lists shown as one table, each with its own header and "More..." rows.
#pragma once

#include "OnlineSongDelegate.h"
#include "SongList.h"
#include "stage/Ref.h"
#include "stage/RefArray.h"

class SongListManager;

class SongListCenter : public stage::Ref, public OnlineSongDelegate {
public:
    // A new center, autoreleased; `withSections` builds and loads the four catalogue sections.
    static SongListCenter* create(bool withSections);
    bool init(bool withSections);
    // Stops its lists from reporting to it.
    ~SongListCenter() override;

    // Appends `list` (null is ignored), gives it the center's row width and hears its events.
    void addSongList(SongList* list);
    const stage::RefArray<SongList>& getSongLists() const { return lists; }
    // Entries per display line of every list.
    void setCountPerRow(int count);
    // Receiver of the lists' events; not owned.
    void setOnlineSongDelegate(OnlineSongDelegate* receiver) { delegate = receiver; }
    // Forgets the receiver if it is still `receiver` (a screen going away calls it).
    void clearOnlineSongDelegate(OnlineSongDelegate* receiver);
    // Forgets the receiver.
    void reset() { delegate = nullptr; }
    // Passes a list's event on unchanged.
    void songEventNotify(int event, int value) override;

    // Table lines of all lists, collapsed.
    int getTotalCount() const;
    // The entry at a table line and column, and in `list` (may be null) the list holding the line;
    // null beyond the entries.
    SongItem* getItemByIndex(int line, int column, SongList** list) const;
    SongItem* getItemByIndex(int line, int column) const { return getItemByIndex(line, column, nullptr); }
    // True for a header or "More..." row, which load their list's first or next page here when it is
    // not finished; false for the rows the caller handles.
    bool processClickItem(int line, int column);
    // The list of `line` loads its next page.
    void loadingMoreFromIndex(int line);
    // Recomputes every list's locks.
    void updateProductStatus();

private:
    SongListCenter() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // A section of list style `style` with a header, collapsed to `lines` (0: not), loading at once.
    SongList* addServerSection(int style, const char* title, int lines);
    // The local section of the shared and the user's own MIDI songs.
    void addMidiSection();

    OnlineSongDelegate* delegate = nullptr;  // receiver of the lists' events; not owned
    stage::RefArray<SongList> lists;         // the lists, in table order
    SongListManager* lastManager = nullptr;  // the manager of the section being built
    int countPerRow = 1;                     // entries per display line
};
