// Time-ordered walk over the tracks of a multitrack.
#include "MIDIMultiTrackIterator.h"

#include <algorithm>

namespace tonwell {

MIDIMultiTrackIterator::MIDIMultiTrackIterator(MIDIMultiTrack* mt) : multitrack(mt) {
    state.tracks.resize(mt ? mt->GetNumTracks() : 0);
    while (state.width < static_cast<int>(state.tracks.size())) state.width *= 2;
    // Five tracks give width 8 and 16 nodes: leaves 8 to 12 are the tracks, 13 to 15 stay
    // exhausted, and node 0 is unused. With no tracks the root itself is an exhausted leaf.
    state.earliest.assign(size_t(2 * state.width), kExhausted);
    GoToTime(0);
}

void MIDIMultiTrackIterator::Place(int i, int index) {
    const MIDITrack* track = multitrack ? multitrack->GetTrack(i) : nullptr;
    const MIDITimedBigMessage* e = track ? track->GetEvent(index) : nullptr;
    state.tracks[i].next = e ? index : -1;
    state.tracks[i].time = e ? e->GetTime() : kExhausted;
    int node = state.width + i;
    state.earliest[node] = state.tracks[i].time;
    // Up to the root, or until a node keeps its time: the nodes above it then keep theirs.
    for (node /= 2; node >= 1; node /= 2) {
        const uint64_t earliest = std::min(state.earliest[2 * node], state.earliest[2 * node + 1]);
        if (earliest == state.earliest[node]) break;
        state.earliest[node] = earliest;
    }
}

int MIDIMultiTrackIterator::FirstAtMost(int node, int lo, int span, int from, uint64_t time) const {
    // Skips a subtree that lies wholly before `from`, or whose earliest time is already too late.
    if (lo + span <= from || state.earliest[node] > time) return -1;
    if (span == 1) return lo;
    const int half = span / 2;
    // The left half goes first so that the lowest track number wins; it can still fail when its
    // only early tracks lie before `from`.
    const int left = FirstAtMost(2 * node, lo, half, from, time);
    return left >= 0 ? left : FirstAtMost(2 * node + 1, lo + half, half, from, time);
}

void MIDIMultiTrackIterator::GoToTime(MIDIClockTime t) {
    for (int i = 0; i < static_cast<int>(state.tracks.size()); ++i) Place(i, 0);
    // ChooseNext starts looking after this track, so with one event each at time 0 in tracks 0, 1
    // and 2 the walk goes 1, 2, 0.
    state.curTrack = 0;
    state.curTime = 0;
    ChooseNext();
    while (state.curTrack >= 0 && state.curTime < t) GoToNextEvent();
}

void MIDIMultiTrackIterator::ChooseNext() {
    const int n = static_cast<int>(state.tracks.size());
    const uint64_t bestTime = state.earliest[1];
    if (bestTime >= kExhausted) {
        state.curTrack = -1;
        return;
    }
    // Of the tracks at the earliest time, the first after the current one, else the first of all (the current
    // one last): equal times rotate over the tracks.
    const int current = state.curTrack < 0 || state.curTrack >= n ? n - 1 : state.curTrack;
    state.curTrack = n <= kScanTracks ? ScanFrom(current + 1, bestTime) : SearchFrom(current + 1, bestTime);
    state.curTime = static_cast<MIDIClockTime>(bestTime);
}

int MIDIMultiTrackIterator::SearchFrom(int from, uint64_t time) const {
    const int best = FirstAtMost(1, 0, state.width, from, time);
    // Nothing from `from` to the end, so the search wraps round to track 0.
    return best >= 0 ? best : FirstAtMost(1, 0, state.width, 0, time);
}

int MIDIMultiTrackIterator::ScanFrom(int from, uint64_t time) const {
    const int n = static_cast<int>(state.tracks.size());
    for (int k = 0; k < n; ++k) {
        // `from` is at most n, so one subtraction is enough to wrap: with n = 4 and from = 3, the
        // order is 3, 0, 1, 2.
        const int i = from + k < n ? from + k : from + k - n;
        if (state.tracks[i].time <= time) return i;
    }
    return -1;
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
    // The event is looked up afresh in the track, so this fails if the track no longer has one at
    // that index.
    if (!e) return false;
    *track = state.curTrack;
    *msg = e;
    return true;
}

bool MIDIMultiTrackIterator::GoToNextEvent() {
    if (state.curTrack < 0) return false;
    // Only this track's leaf changes, and it must be updated before ChooseNext reads the root.
    // Each track is represented by its next event alone, so the walk is in time order only if
    // every track is.
    Place(state.curTrack, state.tracks[state.curTrack].next + 1);
    ChooseNext();
    return state.curTrack >= 0;
}

}  // namespace tonwell
