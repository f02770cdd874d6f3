// Writing whole multitracks.
#include "MIDIFileWriteMultiTrack.h"

namespace tonwell {

// Writes the file header and then each track through one shared encoder, stopping at the first
// track that is missing, unordered or fails to write. The count must fit the header's 16-bit
// field.
bool MIDIFileWriteMultiTrack::Write(int ntracks, int division) {
    if (ntracks < 0 || ntracks > 0xFFFF) return false;
    MIDIFileWrite writer(out);
    writer.WriteFileHeader(ntracks > 1 ? 1 : 0, ntracks, division);
    for (int i = 0; i < ntracks; ++i) {
        const MIDITrack* track = multitrack->GetTrack(i);
        if (!track || !track->EventsOrderOK() || !WriteTrack(writer, *track)) return false;
    }
    return !writer.ErrorOccurred();
}

bool MIDIFileWriteMultiTrack::WriteTrack(MIDIFileWrite& writer, const MIDITrack& track) {
    writer.WriteTrackHeader();
    MIDIClockTime last = 0;
    for (int i = 0; i < track.GetNumEvents(); ++i) {
        const MIDITimedBigMessage& e = *track.GetEvent(i);
        // Taken before the tests below, so a trailing no-operation or the stored end event still
        // sets the time of the end of track.
        last = e.GetTime();
        if (e.IsNoOp()) continue;
        // The stored end event is replaced by the one written after the loop.
        if (e.IsDataEnd()) break;
        writer.WriteEvent(e);
        if (writer.ErrorOccurred()) return false;
    }
    writer.WriteEndOfTrack(last);
    writer.RewriteTrackLength();
    return !writer.ErrorOccurred();
}

}  // namespace tonwell
