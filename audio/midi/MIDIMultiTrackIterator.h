// Walks all tracks of a multitrack in time order, rotating over tracks at equal times; the next event comes
// from a tree of the tracks' earliest times, so a step costs the log of the track count.
#pragma once

#include <cstdint>
#include <vector>

#include "MIDIMultiTrack.h"

namespace tonwell {

class MIDIMultiTrackIterator {
public:
    // Where one track stands.
    struct TrackPosition {
        int next = -1;               // index of its next event, -1 when exhausted
        uint64_t time = kExhausted;  // that event's time; above every clock when exhausted
    };
    static constexpr uint64_t kExhausted = uint64_t(1) << 32;
    // The whole walk position.
    struct State {
        std::vector<TrackPosition> tracks;  // one per track
        std::vector<uint64_t> earliest;     // min-tree of the tracks' times: node k over 2k and 2k+1, leaves
                                            // from `width` on (track i at width + i), 1 the root
        int width = 1;                      // leaves in the tree: a power of two, at least the tracks
        int curTrack = -1;                  // track of the current event, -1 when none is left
        MIDIClockTime curTime = 0;          // time of the current event
    };

    // Walks the tracks `mt` has now, from time 0.
    explicit MIDIMultiTrackIterator(MIDIMultiTrack* mt);

    // Back to the first events, then past every event before `t`.
    void GoToTime(MIDIClockTime t);
    // The current event's time; false when no event is left.
    bool GetCurEventTime(MIDIClockTime* t) const;
    // The current event and its track; false when no event is left.
    bool GetCurEvent(int* track, const MIDITimedBigMessage** msg) const;
    // Moves past the current event; false when no event is left.
    bool GoToNextEvent();

    const State& GetState() const { return state; }
    void SetState(const State& s) { state = s; }
    MIDIMultiTrack* GetMultiTrack() const { return multitrack; }

private:
    // Among the tracks with events, the earliest; ties go to the first found after the current track.
    void ChooseNext();
    // Points track i at its event `index`, or marks it exhausted, and updates the tree above it.
    void Place(int i, int index);
    // The first track from `from` on whose time is at most `time`, searched under tree node `node` that
    // covers tracks [lo, lo + span); -1 when there is none.
    int FirstAtMost(int node, int lo, int span, int from, uint64_t time) const;
    // The first track from `from` on, wrapping past the last, whose time is at most `time`: by the tree.
    int SearchFrom(int from, uint64_t time) const;
    // The same by a plain scan, cheaper than the tree's two descents for a few tracks.
    int ScanFrom(int from, uint64_t time) const;
    // Up to this many tracks ChooseNext scans instead of searching the tree.
    static constexpr int kScanTracks = 32;

    MIDIMultiTrack* multitrack;  // what is walked (not owned)
    State state;                 // where the walk stands
};

}  // namespace tonwell
