// The path of a falling note: its column, its place at a song time, the approach and the fall past its time.
#pragma once

#include "stage/Geometry.h"

struct NoteTrack {
    stage::Vec2 start;     // where the note enters, lookAhead before its time
    stage::Vec2 end;       // where it is due at its time
    stage::Vec2 position;  // where it is now
    int lookAhead = 3000;  // ms between entering and being due

    // x of the note's column: notes from `base` to base + count spread over the area's width.
    static int columnX(const stage::Rect& area, int note, int base, int count);
    // Top of the area to its (truncated) bottom at x; `area` is given by its centre and size.
    void setColumn(const stage::Rect& area, int x);
    // The place at song time `tick` of a note due at `time`, truncated per axis.
    stage::Vec2 placeAt(float time, float tick) const;
    // The even speed from start to end, points per ms.
    stage::Vec2 nominalSpeed() const;
    // One frame of the corrective approach: aims at end in the `remain` ms left, at most `cap` times the
    // nominal speed per axis (cap 0: no limit); `truncate` rounds the distance left toward zero first.
    stage::Vec2 approach(float remain, float dtSeconds, float cap, bool truncate) const;
    // One frame of the fall at `cap` times the nominal vertical speed, stopping at end.y when moving in
    // `direction` (1 down, -1 up).
    stage::Vec2 fall(float dtSeconds, float cap, int direction) const;
    // True while the note has not reached end.y moving in `direction`; `truncate` rounds the gap first.
    bool shortOfEnd(int direction, bool truncate) const;
    // The drift after the hit: a twelfth of the path per `showDuration` ms, points per ms.
    stage::Vec2 driftSpeed(int showDuration) const;
};
