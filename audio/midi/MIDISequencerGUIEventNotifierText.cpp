// Printing sequencer changes.
#include "MIDISequencerGUIEventNotifierText.h"

#include "MIDISequencer.h"

namespace tonwell {

// Prints the event's three fields, then for transport and conductor events a second line with
// values read back from the sequencer, which must therefore be up to date before it notifies.
void MIDISequencerGUIEventNotifierText::Notify(const MIDISequencer* seq, MIDISequencerGUIEvent e) {
    if (!enabled || !f) return;
    std::fprintf(f, "GUI EVENT: G=%d, SG=%d, ITEM=%d\n", e.GetEventGroup(), e.GetEventSubGroup(),
                 e.GetEventItem());
    // Null when the sequencer has no tracks; a conductor event then gets only its first line.
    const MIDISequencerTrackState* conductor = seq->GetTrackState(0);
    if (e.GetEventGroup() == MIDISequencerGUIEvent::GROUP_TRANSPORT) {
        std::fprintf(f, "MEAS %3d BEAT %3d\n", seq->GetCurrentMeasure(), seq->GetCurrentBeat());
    } else if (e.GetEventGroup() == MIDISequencerGUIEvent::GROUP_CONDUCTOR && conductor) {
        if (e.GetEventItem() == MIDISequencerGUIEvent::GROUP_CONDUCTOR_TIMESIG)
            std::fprintf(f, "TIMESIG: %d/%d\n", conductor->timesig_numerator, conductor->timesig_denominator);
        else if (e.GetEventItem() == MIDISequencerGUIEvent::GROUP_CONDUCTOR_TEMPO)
            std::fprintf(f, "TEMPO: %3.2f\n", conductor->tempobpm);
    }
}

}  // namespace tonwell
