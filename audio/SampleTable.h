// The sample files of each sampled instrument: which notes each file covers and where it loops.
#pragma once

// One row of a table.
struct NoteSetting {
    int baseNote;   // the note recorded in the sample
    int lowNote;    // lowest note the sample plays
    int highNote;   // highest note the sample plays
    int loopStart;  // first frame of the loop
    int loopEnd;    // frame the loop jumps back from; 0 when the sample is not looped
};

struct SampleTable {
    const char* const* fileNames = nullptr;     // sample file of each row
    const NoteSetting* noteSettings = nullptr;  // the rows
    int sampleCount = 0;                        // rows

    // The table of an instrument id; empty for 108, the flute's for every id without one of its own.
    static SampleTable forInstrument(int id);
};
