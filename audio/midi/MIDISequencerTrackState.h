// What a sequencer knows about one track at the current position: tempo, signature, program, notes.
#pragma once

#include <string>

#include "MIDIMatrix.h"
#include "MIDISequencerTrackNotifier.h"
#include "MIDITimedBigMessage.h"

namespace tonwell {

class MIDISequencerTrackState : public MIDISequencerTrackNotifier {
public:
    static constexpr size_t kMaxNameLength = 255;

    MIDISequencerTrackState(const MIDISequencer* seq, int trackNum, MIDISequencerGUIEventNotifier* n)
        : MIDISequencerTrackNotifier(seq, trackNum, n) {}

    // Back to the song's start: tempo 120, 4/4, no bend, no notes.
    void GoToZero();
    // Everything back to its defaults.
    void Reset();
    // Takes in one delivered event (or beat marker).
    void Process(const MIDITimedBigMessage& msg);

    float tempobpm = 120;              // beats per minute
    int volume = 100;                  // last controller-7 value
    int timesig_numerator = 4;         // beats per measure
    int timesig_denominator = 4;       // beat unit (never 0)
    int bender_value = 0;              // last pitch bend, -8192..8191
    int pg = -1;                       // last program, -1 for none
    MIDIMatrix notes;                  // sounding notes
    std::string track_name;            // up to 255 bytes, plain ASCII
    bool got_good_track_name = false;  // a track- or instrument-name event was seen
    bool notes_are_on = false;         // some note sounds

private:
    void SetTempo(const MIDIMessage& msg);
    void SetTimeSig(const MIDIMessage& msg);
    void SetName(const MIDITimedBigMessage& msg);
    void CountNotes(const MIDIMessage& msg);
};

}  // namespace tonwell
