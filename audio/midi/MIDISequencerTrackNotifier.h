// Tells a sequencer's notifier about changes of one track.
#pragma once

#include "MIDISequencerGUIEventNotifier.h"

namespace tonwell {

class MIDISequencerTrackNotifier {
public:
    MIDISequencerTrackNotifier(const MIDISequencer* seq, int trackNum,
                               MIDISequencerGUIEventNotifier* n = nullptr)
        : sequencer(seq), track(trackNum), notifier(n) {}

    void SetNotifier(const MIDISequencer* seq, int trackNum, MIDISequencerGUIEventNotifier* n) {
        sequencer = seq;
        track = trackNum;
        notifier = n;
    }
    MIDISequencerGUIEventNotifier* GetNotifier() const { return notifier; }
    int GetTrackNum() const { return track; }
    // A track event (name, program, note state, volume) of this track.
    void Notify(int item) const { Send(MIDISequencerGUIEvent::GROUP_TRACK, track, item); }
    // A conductor event (tempo, time signature).
    void NotifyConductor(int item) const { Send(MIDISequencerGUIEvent::GROUP_CONDUCTOR, 0, item); }

private:
    void Send(int group, int subgroup, int item) const {
        if (notifier) notifier->Notify(sequencer, MIDISequencerGUIEvent(group, subgroup, item));
    }

    const MIDISequencer* sequencer;           // whose track this is
    int track;                                // the track's index
    MIDISequencerGUIEventNotifier* notifier;  // whom to tell, or null
};

}  // namespace tonwell
