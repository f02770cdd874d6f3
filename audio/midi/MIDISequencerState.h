// Where a sequencer's walk stands: iterator, track states, times, beat and measure.
#pragma once

#include <cstdint>
#include <vector>

#include "MIDIMultiTrackIterator.h"
#include "MIDISequencerTrackState.h"

namespace tonwell {

struct MIDISequencerState {
    // One track state per track of `mt`, all at zero.
    MIDISequencerState(const MIDISequencer* seq, MIDIMultiTrack* mt, MIDISequencerGUIEventNotifier* n);

    MIDIMultiTrack* multitrack;                        // what is walked (not owned)
    MIDIMultiTrackIterator iterator;                   // the next event of the walk
    std::vector<MIDISequencerTrackState> track_state;  // one per track
    MIDISequencerGUIEventNotifier* notifier;           // whom to tell, or null
    MIDIClockTime cur_clock = 0;                       // clock of the last delivered event or marker
    double cur_time_ms = 0;                            // its time in milliseconds
    int cur_beat = 0;                                  // beat within the measure
    int cur_measure = 0;                               // measures completed
    uint64_t last_beat_time = 0;  // clock of the last beat marker, 0 at the start (wide: never wraps)
};

}  // namespace tonwell
