// What the melody detection learns of one channel: its note range and mean, and how its notes fall into
// the walk's 25 ms slices.
#pragma once

struct MidiChannelInfo {
    int channel;           // MIDI channel
    int minNote = 1000;    // lowest note seen
    int maxNote = 0;       // highest note seen
    int sliceNotes = 0;    // notes in the slice now open
    bool dense = false;    // some slice held 3 or more notes: the channel plays chords
    int multiSlices = 0;   // slices with 2 or more notes
    int sparseSlices = 0;  // slices with 0 or 1 note since the first note
    int program;           // the channel's program when its first note came
    long noteSum = 0;      // sum of the note numbers
    int noteCount = 0;     // notes seen
    long closedUpTo = 0;   // the walk's slices closed into this record so far (the analyzer's count)

    // Counts one note into the open slice.
    void addNote(int note);

    // Closes the open slice, and `slices` - 1 empty ones after it.
    void addNoteEnd(int slices = 1);

    // The mean note, 0 for none.
    int averageNote() const;

    // True when the channel looks like a melody: enough notes, single notes at a time, high enough, and
    // played by an instrument that carries tunes.
    bool isMelodyTrack() const;
};
