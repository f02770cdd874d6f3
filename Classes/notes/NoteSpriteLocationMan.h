// A grid placer over the note area (4 rows by 6 columns) that lays notes out in runs from random cells.
// The note manager builds and resets it; nothing reads its positions.
#pragma once

#include "stage/Geometry.h"

struct NoteSpriteLocationMan {
    static constexpr int kRows = 4;     // rows of the grid
    static constexpr int kColumns = 6;  // columns of the grid

    stage::Rect area;            // the note area, by its centre and size
    stage::Vec2 current;         // where the last note starts
    stage::Vec2 previous;        // where the last note ends
    int rows[kRows] = {};        // row heights (y of each row)
    int columns[kColumns] = {};  // column centres (x of each column)
    int rowCount = kRows;        // rows in use
    int columnCount = kColumns;  // columns in use
    int runCounter = 0;          // notes placed in the current run; 0 starts a new run
    int currentRow = 0;          // row of the current run
    int lastDuration = 0;        // duration of the last note, ms

    // Stores the area and works out the rows and columns.
    void init(const stage::Rect& noteArea);
    // Starts a new run with the next note.
    void reset() { runCounter = 0; }
    // Places a note of `duration` ms: a random cell starts a run, the run goes on to the right.
    void addNote(int a, int b, int duration);
    // Where the last note starts.
    stage::Vec2 getCurrentNotePosition() const { return current; }
    // Where the last note ends.
    stage::Vec2 getCurrentNotePositionEx() const { return previous; }
};
