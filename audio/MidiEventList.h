// A singly linked list of notes in time order, which pairs each note-off with its note-on as it arrives.
#pragma once

#include <deque>
#include <unordered_map>
#include <vector>

#include "MidiEventSet.h"

class MidiEventList {
public:
    // Time the empty list answers as its start.
    static constexpr int kEmptyStartTick = 10000000;

    MidiEventList() = default;
    ~MidiEventList() { removeAllEvent(); }
    MidiEventList(const MidiEventList&) = delete;
    MidiEventList& operator=(const MidiEventList&) = delete;

    // A note-on becomes a new note at the tail; a note-off closes the first open note of its channel and
    // note (none: it is dropped). 1 for either, taking over the caller's reference; 0 for anything else.
    int insertEvent(MidiEvent* event);

    // Appends a set (taken over); 1.
    int insertEventSet(MidiEventSet* set);

    // Unlinks and destroys set; 0 when it is not in the list.
    int deleteEventSet(MidiEventSet* set);

    // Destroys every note.
    void removeAllEvent();

    // The first note, or null.
    MidiEventSet* getHead() const { return head; }

    // Number of notes.
    int length() const;

    // The n-th note (0-based), or null.
    MidiEventSet* getEventSet(int n) const;

    // True when some note has role 1 or 2.
    bool isIncludeMelody() const;

    // The first note starting at or after t, or null.
    MidiEventSet* findFirstSetAfterTick(int t) const;

    // Builds the index the time searches start from, unless it is up to date (the searches build it too).
    void buildTimeIndex() const;

    // Index of the first note starting at or after t, -1 when none.
    int findFirstIndexAfterTick(int t) const;

    // The earliest start (kEmptyStartTick when empty).
    int getStartEventTick() const;

    // The latest start (0 when empty).
    int getEndEventTick() const;

    // Destroys notes from the head while they start before t.
    void removeAllEventBeforeTick(int t);

    // The same, then moves every remaining event by 2000 - t, so a note at t starts at 2000 ms.
    void removeAllEventBeforeTickAndAdjustBaseTime(int t);

    // Number of notes from the head that start before t.
    int getEventNumberBeforeTick(int t) const;

private:
    // Links set after the last note.
    void append(MidiEventSet* set);

    // Gives a note-off to the first matching open note; false when none matches.
    bool closeNote(MidiEvent* off);
    // Refills openNotes from the list after notes were destroyed.
    void rebuildOpenNotes();
    // Forgets the hints into the list after notes were destroyed.
    void invalidateHints();

    MidiEventSet* head = nullptr;                  // first note
    MidiEventSet* tailHint = nullptr;              // at or before the last note; null: start at the head
    mutable std::vector<MidiEventSet*> timeIndex;  // every kIndexStep-th note, for the time searches
    mutable bool timeIndexStale = true;            // notes came or went since timeIndex was built
    // Open notes by channel and note, oldest first, so pairing a note-off costs no scan of the list.
    std::unordered_map<int, std::deque<MidiEventSet*>> openNotes;
    bool openNotesStale = false;  // notes were destroyed: rebuild before the next pairing
};
