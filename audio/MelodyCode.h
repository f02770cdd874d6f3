// The melody code stored with each song: which channels carry its melody and whether it sounds an octave up.
#pragma once

struct MelodyCode {
    static constexpr int kDetect = 98;    // no melody chosen yet: the importer looks for it
    static constexpr int kTrackOne = 99;  // the notes of track 1 are the melody

    int channel;        // code % 100: the melody channel, or kDetect / kTrackOne
    int secondChannel;  // a second melody channel, -1 for none
    bool octaveUp;      // the melody sounds one octave up

    // The channels and shift a stored code names.
    static MelodyCode decode(int code);
};
