// Walks all tracks of a multitrack in time order, rotating over tracks at equal times.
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
    // Points track i at its event `index`, or marks it exhausted.
    void Place(int i, int index);

    MIDIMultiTrack* multitrack;  // what is walked (not owned)
    State state;                 // where the walk stands
};

}  // namespace tonwell
