// A song's tracks: creation, resizing, distribution of events.
#include "MIDIMultiTrack.h"

namespace tonwell {

MIDIMultiTrack::MIDIMultiTrack(int numTracks, bool ownsTracks) : owns(ownsTracks) {
    if (owns)
        GrowTo(numTracks);
    else
        tracks.assign(numTracks > 0 ? numTracks : 0, nullptr);
}

MIDIMultiTrack::~MIDIMultiTrack() {
    DeleteTracks();
}

void MIDIMultiTrack::DeleteTracks() {
    // Tracks set by the caller are only forgotten here, never deleted.
    if (owns)
        for (MIDITrack* t : tracks) delete t;
    tracks.clear();
}

bool MIDIMultiTrack::SetTrack(int i, MIDITrack* track) {
    // An owning multitrack refuses: the slot's own track would leak, and the caller's would later
    // be deleted by DeleteTracks.
    if (owns || i < 0 || i >= GetNumTracks()) return false;
    tracks[i] = track;
    return true;
}

void MIDIMultiTrack::ClearAndResize(int n) {
    DeleteTracks();
    if (owns)
        GrowTo(n);
    else
        tracks.assign(n > 0 ? n : 0, nullptr);
}

bool MIDIMultiTrack::GrowTo(int n) {
    if (!owns) return false;
    while (GetNumTracks() < n) tracks.push_back(new MIDITrack());
    return true;
}

void MIDIMultiTrack::Clear() {
    for (MIDITrack* t : tracks)
        if (t) t->Clear();
}

int MIDIMultiTrack::GetNumTracksWithEvents() const {
    // Searches from the end, so empty tracks in between count: events in tracks 0 and 3 only give
    // 4.
    for (int i = GetNumTracks() - 1; i >= 0; --i)
        if (tracks[i] && tracks[i]->GetNumEvents() > 0) return i + 1;
    return 0;
}

void MIDIMultiTrack::SortEventsOrder() {
    for (MIDITrack* t : tracks)
        if (t && !t->EventsOrderOK()) t->SortEventsOrder();
}

bool MIDIMultiTrack::AssignEventsToTracks(const MIDITrack* src) {
    if (!src || !owns) return false;
    // A copy first: `src` may be one of our own tracks.
    const MIDITrack copy(*src);
    // Deletes the present tracks, so pointers taken from GetTrack earlier no longer hold.
    ClearAndResize(17);
    for (int i = 0; i < copy.GetNumEvents(); ++i) {
        const MIDITimedBigMessage* e = copy.GetEvent(i);
        const int target = e->IsChannelMsg() ? e->GetChannel() + 1 : 0;
        // A failed put ends the distribution midway: the old tracks are already gone and the new
        // ones keep the events placed so far.
        if (!tracks[target]->PutEvent(*e)) return false;
    }
    return true;
}

}  // namespace tonwell
