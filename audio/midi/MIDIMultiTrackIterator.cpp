// Time-ordered walk over the tracks of a multitrack.
#include "MIDIMultiTrackIterator.h"

namespace tonwell {

MIDIMultiTrackIterator::MIDIMultiTrackIterator(MIDIMultiTrack* mt) : multitrack(mt) {
    state.tracks.resize(mt ? mt->GetNumTracks() : 0);
    GoToTime(0);
}

void MIDIMultiTrackIterator::Place(int i, int index) {
    const MIDITrack* track = multitrack ? multitrack->GetTrack(i) : nullptr;
    const MIDITimedBigMessage* e = track ? track->GetEvent(index) : nullptr;
    state.tracks[i].next = e ? index : -1;
    state.tracks[i].time = e ? e->GetTime() : kExhausted;
}

void MIDIMultiTrackIterator::GoToTime(MIDIClockTime t) {
    for (int i = 0; i < static_cast<int>(state.tracks.size()); ++i) Place(i, 0);
    state.curTrack = 0;
    state.curTime = 0;
    ChooseNext();
    while (state.curTrack >= 0 && state.curTime < t) GoToNextEvent();
}

void MIDIMultiTrackIterator::ChooseNext() {
    const int n = static_cast<int>(state.tracks.size());
    int best = -1;
    uint64_t bestTime = kExhausted;
    // From the track after the current one to the end, then from the first round to the current one; the
    // first of the earliest wins.
    auto scan = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            if (state.tracks[i].time < bestTime) {
                best = i;
                bestTime = state.tracks[i].time;
            }
        }
    };
    const int current = state.curTrack < 0 || state.curTrack >= n ? n - 1 : state.curTrack;
    scan(current + 1, n);
    scan(0, current + 1);
    state.curTrack = best;
    if (best >= 0) state.curTime = static_cast<MIDIClockTime>(bestTime);
}

bool MIDIMultiTrackIterator::GetCurEventTime(MIDIClockTime* t) const {
    if (state.curTrack < 0) return false;
    *t = state.curTime;
    return true;
}

bool MIDIMultiTrackIterator::GetCurEvent(int* track, const MIDITimedBigMessage** msg) const {
    if (state.curTrack < 0) return false;
    const MIDITrack* t = multitrack->GetTrack(state.curTrack);
    const MIDITimedBigMessage* e = t ? t->GetEvent(state.tracks[state.curTrack].next) : nullptr;
    if (!e) return false;
    *track = state.curTrack;
    *msg = e;
    return true;
}

bool MIDIMultiTrackIterator::GoToNextEvent() {
    if (state.curTrack < 0) return false;
    Place(state.curTrack, state.tracks[state.curTrack].next + 1);
    ChooseNext();
    return state.curTrack >= 0;
}

}  // namespace tonwell
