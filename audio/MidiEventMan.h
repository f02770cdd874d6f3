// A song's notes as two lists, melody and accompaniment, with the player's time queries over them.
#pragma once

#include <memory>

#include "MidiEventList.h"

class MidiEventMan {
public:
    MidiEventMan();

    // Records the event's time as the song's end, then gives it to the list of its role; the list's answer.
    int insertEvent(MidiEvent* event);

    // Appends a set to the list of its note-on's role; 0 for null.
    int insertEventSet(MidiEventSet* set);

    // Destroys a set of the list of its note-on's role; 0 for null or when it is not there.
    int deleteEventSet(MidiEventSet* set);

    // Widens the melody range to take note in.
    void updateMaxMinMelodyNote(int note);

    // Empties both lists and the melody range; the song's end stays.
    void removeAllEvent();

    // Cuts both lists before t and moves what remains so that t becomes 2000 ms.
    void removeAllEventBeforeTime(int t);

    // Notes in both lists.
    int length() const;

    // The next chord at or after t: clones of every note starting within 24 ms of its first, melody
    // first; null when nothing is left.
    std::unique_ptr<MidiEventList> getPlayingMidiEventListByTime(int t) const;

    // Clones of the notes starting in [from, from + span), melody first; null when there are none.
    std::unique_ptr<MidiEventList> getMidiEventListByTime(long from, long span) const;

    // Builds both lists' time indexes now, so that no later search pays for walking a whole song.
    void buildTimeIndexes() const;

    // Start of the first melody note at or after t, else 0.
    int findNextMelodyEventTime(int t) const;

    // Melody notes starting before t.
    int getMelodyNumBeforeTime(int t) const;

    // Gives the last melody note the length d (above 0) and moves its note-off accordingly.
    void setLastMelodyNoteDuration(int d);

    // Drops everything before the first melody note and moves that note to 2000 ms.
    void skipPrelude();

    // Sets the length of the melody notes once after import: from the gaps between them, from the file,
    // or, in drum mode, from the gaps between the melody channel's notes.
    void adjustMelodyNoteLengthByFlute(bool lengthsFromGaps, int melodyCode, bool drumMode);

    // Lowest melody note (200 when there is none).
    int getMinMelodyNote() const { return minMelodyNote; }

    // Highest melody note (0 when there is none).
    int getMaxMelodyNote() const { return maxMelodyNote; }

    // Time of the last event inserted: the song's length.
    int getLastEventTime() const { return lastEventTime; }

    // Start of the first melody note.
    int getFirstMelodyTime() const { return firstMelodyTime; }

    // Notes of roles 1 and 2.
    MidiEventList* getMelodyList() const { return melodyList.get(); }

    // Notes of every other role.
    MidiEventList* getAccompanimentList() const { return accompanimentList.get(); }

private:
    MidiEventList& listFor(int role) const;
    void setLengthsFromGaps();
    void setLengthsFromFile();
    void setDrumModeLengths(int melodyCode);

    int minMelodyNote = 200;                           // lowest melody note
    int maxMelodyNote = 0;                             // highest melody note
    int lastEventTime = 0;                             // time of the last event inserted
    int firstMelodyTime = 0;                           // start of the first melody note
    std::unique_ptr<MidiEventList> melodyList;         // roles 1 and 2
    std::unique_ptr<MidiEventList> accompanimentList;  // every other role
    bool firstMelodySeen = false;                      // firstMelodyTime is set
};
