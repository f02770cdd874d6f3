// A grid placer over the note area (4 rows by 6 columns) that lays notes out in runs from random cells.
#include "NoteSpriteLocationMan.h"

#include <stdlib.h>

// Turns an area into whole-point grid coordinates, which addNote then picks from to start runs
// that continue rightward from the previous note's end; init must run first, since the grid is
// otherwise all zeros.
void NoteSpriteLocationMan::init(const stage::Rect& noteArea) {
    area = noteArea;
    rowCount = kRows;
    columnCount = kColumns;
    float bottom = area.origin.y - area.size.height / 2;
    float left = area.origin.x - area.size.width / 2;
    for (int i = 0; i < kRows; ++i)
        rows[i] = static_cast<int>(bottom + i * static_cast<int>(area.size.height / kRows));
    for (int j = 0; j < kColumns; ++j)
        columns[j] = static_cast<int>(left + (j + 0.5f) * static_cast<int>(area.size.width / kColumns));
}

void NoteSpriteLocationMan::addNote(int, int, int duration) {
    lrand48();
    lastDuration = duration;
    if (runCounter <= 0) {
        currentRow = static_cast<int>(lrand48() % kRows);
        int column = static_cast<int>(lrand48() % kColumns);
        current = stage::Vec2(columns[column], rows[currentRow]);
    } else {
        current = previous;
    }
    // 2500 ms spans the full width: on a 600 wide area a 500 ms note moves 120 points, and passing
    // the right edge ends the run.
    stage::Vec2 end(current.x + duration * area.size.width / 2500, current.y);
    if (end.x > area.origin.x + area.size.width / 2) {
        runCounter = 0;
        end = current;
    } else {
        ++runCounter;
    }
    previous = end;
}
