// The sequencer's walk position.
#include "MIDISequencerState.h"

namespace tonwell {

// Sets up a walk at zero, taking the track count from the iterator and giving each track state its
// index, which its notices carry.
MIDISequencerState::MIDISequencerState(const MIDISequencer* seq, MIDIMultiTrack* mt,
                                       MIDISequencerGUIEventNotifier* n)
    : multitrack(mt), iterator(mt), notifier(n) {
    const int tracks = static_cast<int>(iterator.GetState().tracks.size());
    track_state.reserve(tracks);
    for (int i = 0; i < tracks; ++i) track_state.emplace_back(seq, i, n);
}

}  // namespace tonwell
