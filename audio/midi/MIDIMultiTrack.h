// The tracks of a song and its clocks per beat.
#pragma once

#include <vector>

#include "MIDITrack.h"

namespace tonwell {

class MIDIMultiTrack {
public:
    // With `ownsTracks` it creates `numTracks` empty tracks; otherwise the caller sets them.
    explicit MIDIMultiTrack(int numTracks = 1, bool ownsTracks = true);
    ~MIDIMultiTrack();
    MIDIMultiTrack(const MIDIMultiTrack&) = delete;
    MIDIMultiTrack& operator=(const MIDIMultiTrack&) = delete;

    // Track i, or null when there is none.
    MIDITrack* GetTrack(int i) { return i >= 0 && i < GetNumTracks() ? tracks[i] : nullptr; }
    const MIDITrack* GetTrack(int i) const { return i >= 0 && i < GetNumTracks() ? tracks[i] : nullptr; }
    // Places a caller's track in slot i of a multitrack that does not own its tracks.
    bool SetTrack(int i, MIDITrack* track);
    int GetNumTracks() const { return static_cast<int>(tracks.size()); }
    bool OwnsTracks() const { return owns; }

    // Replaces the tracks by n new empty ones.
    void ClearAndResize(int n);
    // Adds empty tracks up to n; false when the tracks are the caller's.
    bool GrowTo(int n);
    // Empties every track.
    void Clear();
    // Index of the last non-empty track + 1.
    int GetNumTracksWithEvents() const;
    // Sorts the tracks that are out of order.
    void SortEventsOrder();
    // Becomes 17 tracks: non-channel events of `src` in track 0, channel n in track n + 1.
    bool AssignEventsToTracks(const MIDITrack* src);

    int GetClksPerBeat() const { return clksPerBeat; }
    void SetClksPerBeat(int c) { clksPerBeat = c; }
    // Clocks per second of a time-code file, whose clocks ignore tempo; 0 for a file counted in beats.
    double GetClksPerSecond() const { return clksPerSecond; }
    void SetClksPerSecond(double c) { clksPerSecond = c; }

private:
    void DeleteTracks();

    std::vector<MIDITrack*> tracks;  // track slots (null for an unset caller's slot)
    bool owns;                       // the tracks are created and deleted here
    int clksPerBeat = 0;             // the file's division; 0 until read or set
    double clksPerSecond = 0;        // frames per second x clocks per frame of a time-code file, else 0
};

}  // namespace tonwell
