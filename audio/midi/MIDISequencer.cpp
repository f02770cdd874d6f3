// The sequencer walk: time conversion, beat markers, positioning.
#include "MIDISequencer.h"

namespace tonwell {

// Merges the multitrack's events with beat markers into one walk in clock order and keeps clock,
// milliseconds, beat and measure in step. GetNextEvent takes each forward step: it picks marker or
// event, moves the time, then lets DeliverMarker or DeliverEvent update the track states. The
// positioning methods silence the notifier, start over from zero when the target lies behind, step
// forward and end with a single notice. Tempo and signature are read from track 0's state, so they
// are those in force at the current position. The processors are sized from state, which must
// therefore stay declared before them.
MIDISequencer::MIDISequencer(MIDIMultiTrack* m, MIDISequencerGUIEventNotifier* n)
    : state(this, m, n), track_processors(state.track_state.size()) {
    ResetToZero();
}

MIDISequencerTrackState* MIDISequencer::GetTrackState(int trk) {
    return trk >= 0 && trk < GetNumTracks() ? &state.track_state[trk] : nullptr;
}

const MIDISequencerTrackState* MIDISequencer::GetTrackState(int trk) const {
    return trk >= 0 && trk < GetNumTracks() ? &state.track_state[trk] : nullptr;
}

MIDISequencerTrackProcessor* MIDISequencer::GetTrackProcessor(int trk) {
    return trk >= 0 && trk < GetNumTracks() ? &track_processors[trk] : nullptr;
}

// Rewrites the flag of every track, so an earlier solo is dropped. With solo on and no track
// matching, only track 0 still plays.
void MIDISequencer::SetSoloMode(bool on, int trk) {
    solo_mode = on;
    for (int i = 0; i < GetNumTracks(); ++i) track_processors[i].solo = i == trk;
}

void MIDISequencer::ResetTrack(int trk) {
    if (trk < 0 || trk >= GetNumTracks()) return;
    track_processors[trk].Reset();
    state.track_state[trk].Reset();
}

void MIDISequencer::ResetAllTracks() {
    for (int i = 0; i < GetNumTracks(); ++i) ResetTrack(i);
}

// At 120 beats/min, 100 per cent and 480 clocks per beat this gives 120 * 100 * 480 / 6000 = 960.
// A result of 0 means that clocks cannot be turned into time, and TimeOf then reports failure.
double MIDISequencer::ClocksPerSecond() const {
    if (!state.multitrack) return 0;
    // A time-code file's clocks run at a fixed rate whatever its tempo events say.
    if (state.multitrack->GetClksPerSecond() > 0)
        return state.multitrack->GetClksPerSecond() * tempo_scale / 100.0;
    const int division = state.multitrack->GetClksPerBeat();
    return GetCurrentTempo() * tempo_scale * division / 6000.0;  // beats/min x per cent x clocks/beat
}

// The division counts clocks per quarter note: 480 under a denominator of 8 gives 480 * 4 / 8 =
// 240.
MIDIClockTime MIDISequencer::BeatLength() const {
    const int division = state.multitrack ? state.multitrack->GetClksPerBeat() : 0;
    const int denominator = state.track_state.empty() ? 4 : state.track_state[0].timesig_denominator;
    const int64_t clocks = division > 0 && denominator > 0 ? int64_t(division) * 4 / denominator : 0;
    // A tiny division under a large denominator would give 0 and markers that never advance.
    return clocks > 0 ? static_cast<MIDIClockTime>(clocks) : 1;
}

uint64_t MIDISequencer::NextBeatTime() const {
    // Taken from the signature in force now, so one set at the last marker's clock already counts.
    const uint64_t next = state.last_beat_time + BeatLength();
    // A shorter beat can put the marker behind the walk. With 480 clocks per beat and the last
    // marker at 480, a change to eighths at 900 gives 720, so the marker falls at 900 instead.
    return next > state.cur_clock ? next : state.cur_clock;
}

// Needs a positive rate. From clock 480 at 500 ms and 960 clocks per second, clock 960 lies at 500
// + 480 * 1000 / 960 = 1000 ms.
double MIDISequencer::MsAt(MIDIClockTime clock, double rate) const {
    return state.cur_time_ms + (double(clock) - double(state.cur_clock)) * 1000.0 / rate;
}

bool MIDISequencer::TimeOf(MIDIClockTime clock, double* ms) const {
    const MIDIMultiTrack* mt = state.multitrack;
    const TimeInputs inputs{clock,
                            state.cur_clock,
                            state.cur_time_ms,
                            GetCurrentTempo(),
                            tempo_scale,
                            mt ? mt->GetClksPerBeat() : 0,
                            mt ? mt->GetClksPerSecond() : 0};
    // The starting rate of -1 forces the first computation. Whatever ClocksPerSecond or MsAt reads
    // must also be in TimeInputs, or a stale answer would be returned after it changes.
    if (!(inputs == lastTime.inputs) || lastTime.rate < 0) {
        lastTime.inputs = inputs;
        lastTime.rate = ClocksPerSecond();
        lastTime.ms = lastTime.rate > 0 ? MsAt(clock, lastTime.rate) : 0;
    }
    *ms = lastTime.ms;
    return lastTime.rate > 0;
}

void MIDISequencer::ResetToZero() {
    for (MIDISequencerTrackState& t : state.track_state) t.GoToZero();
    state.iterator.GoToTime(0);
    state.cur_clock = 0;
    state.cur_time_ms = 0;
    state.cur_beat = 0;
    state.cur_measure = 0;
    // The first marker thus comes one beat after the start, not at clock 0.
    state.last_beat_time = 0;
}

bool MIDISequencer::Silence() {
    if (!state.notifier) return false;
    const bool was = state.notifier->GetEnable();
    state.notifier->SetEnable(false);
    return was;
}

void MIDISequencer::EndPositioning(bool wasEnabled) {
    if (!state.notifier) return;
    // Restored before the notice, because a notifier may drop what reaches it while disabled.
    state.notifier->SetEnable(wasEnabled);
    state.notifier->Notify(this, MIDISequencerGUIEvent(MIDISequencerGUIEvent::GROUP_ALL, 0, 0));
}

void MIDISequencer::NotifyTransport(int item) const {
    if (state.notifier)
        state.notifier->Notify(this, MIDISequencerGUIEvent(MIDISequencerGUIEvent::GROUP_TRANSPORT, 0, item));
}

void MIDISequencer::GoToZero() {
    const bool was = Silence();
    ResetToZero();
    EndPositioning(was);
}

bool MIDISequencer::GoToTime(MIDIClockTime clock) {
    const bool was = Silence();
    // A target equal to a nonzero current clock does not rewind; the walk just goes on from there.
    // Clock 0 does, so that the events at the start are delivered again.
    if (clock == 0 || clock < state.cur_clock) ResetToZero();
    MIDIClockTime next;
    int track;
    MIDITimedBigMessage msg;
    while (GetNextEventTime(&next) && next < clock) GetNextEvent(&track, &msg);
    // The position stays at the last thing delivered: with markers at 480 and 960 and no event
    // between, going to 700 leaves cur_clock at 480.
    DeliverAt(clock);
    EndPositioning(was);
    return GetNextEventTime(&next);
}

bool MIDISequencer::GoToTimeMs(float ms) {
    const bool was = Silence();
    if (ms <= 0 || ms < state.cur_time_ms) ResetToZero();
    double next;
    int track;
    MIDITimedBigMessage msg;
    while (GetNextEventTimeMs(&next) && next < ms) GetNextEvent(&track, &msg);
    EndPositioning(was);
    MIDIClockTime clock;
    // Asked in clocks, so a song whose rate gives no milliseconds still reports its remaining
    // events.
    return GetNextEventTime(&clock);
}

bool MIDISequencer::GoToMeasure(int measure, int beat) {
    const bool was = Silence();
    const auto reached = [&] {
        return state.cur_measure > measure || (state.cur_measure == measure && state.cur_beat >= beat);
    };
    // Standing exactly on the target also rewinds, since events at that clock may already have
    // been passed.
    if (reached()) ResetToZero();
    MIDIClockTime next;
    int track;
    MIDITimedBigMessage msg;
    while (!reached() && GetNextEventTime(&next)) GetNextEvent(&track, &msg);
    // False when the song ends first or the beat does not exist: beat 5 of measure 2 in 4/4 is
    // passed over, and the walk stops at measure 3, beat 0.
    const bool exact = state.cur_measure == measure && state.cur_beat == beat;
    // The walk stops on a marker, which precedes the events at its clock; this takes those in too,
    // such as a signature change on the bar line.
    DeliverAt(state.cur_clock);
    EndPositioning(was);
    return exact;
}

// The next time is asked for again after every delivery, because a signature change can bring a
// marker to this same clock.
void MIDISequencer::DeliverAt(MIDIClockTime clock) {
    MIDIClockTime next;
    int track;
    MIDITimedBigMessage msg;
    while (GetNextEventTime(&next) && next == clock) GetNextEvent(&track, &msg);
}

bool MIDISequencer::GetNextEventTime(MIDIClockTime* t) const {
    MIDIClockTime eventTime;
    // Markers come only while an event is left, otherwise the walk would never end.
    if (!state.iterator.GetCurEventTime(&eventTime)) return false;
    const uint64_t beat = NextBeatTime();
    *t = beat <= eventTime ? static_cast<MIDIClockTime>(beat) : eventTime;
    return true;
}

bool MIDISequencer::GetNextEventTimeMs(double* t) const {
    MIDIClockTime clock;
    return GetNextEventTime(&clock) && TimeOf(clock, t);
}

bool MIDISequencer::GetNextEventTimeMs(float* t) const {
    double ms;
    if (!GetNextEventTimeMs(&ms)) return false;
    *t = static_cast<float>(ms);
    return true;
}

bool MIDISequencer::GetNextEvent(int* track, MIDITimedBigMessage* msg) {
    MIDIClockTime eventTime;
    if (!state.iterator.GetCurEventTime(&eventTime)) return false;
    // At equal clocks the marker goes first.
    const uint64_t beat = NextBeatTime();
    const bool marker = beat <= eventTime;
    const MIDIClockTime clock = marker ? static_cast<MIDIClockTime>(beat) : eventTime;
    double ms;
    // Must come before cur_clock moves and before delivery: the time is measured from the previous
    // position at the tempo that held until now. Without a positive rate the milliseconds stand
    // still while the clock goes on.
    if (TimeOf(clock, &ms)) state.cur_time_ms = ms;
    state.cur_clock = clock;
    if (marker)
        DeliverMarker(track, msg);
    else
        DeliverEvent(track, msg);
    return true;
}

void MIDISequencer::DeliverEvent(int* track, MIDITimedBigMessage* msg) {
    const MIDITimedBigMessage* event;
    if (!state.iterator.GetCurEvent(track, &event)) {
        // The track lost events under the walk: pass the slot as nothing.
        *track = 0;
        msg->Clear();
        msg->SetNoOp();
        msg->SetTime(state.cur_clock);
    } else {
        *msg = *event;
        MIDISequencerTrackProcessor& processor = track_processors[*track];
        // Track 0 is exempt, as its tempo and signature events time the whole song.
        const bool silenced = solo_mode && *track > 0 && !processor.solo;
        // A dropped event is still handed out, as a no-operation, so each call fills the message
        // and the clock keeps moving.
        if (silenced || !processor.Process(msg)) msg->SetNoOp();
        // The state sees the filtered copy, so a transposed note is tracked at its new pitch.
        state.track_state[*track].Process(*msg);
    }
    state.iterator.GoToNextEvent();
}

void MIDISequencer::DeliverMarker(int* track, MIDITimedBigMessage* msg) {
    *track = 0;
    msg->Clear();
    msg->SetBeatMarker();
    msg->SetTime(state.cur_clock);
    state.last_beat_time = state.cur_clock;
    const int numerator = state.track_state.empty() ? 4 : state.track_state[0].timesig_numerator;
    // Beats run from 0 to numerator - 1: in 3/4 the markers give 1, 2, then 0 of the next measure.
    // The test is >= because the numerator may shrink within a measure.
    if (++state.cur_beat >= numerator) {
        state.cur_beat = 0;
        ++state.cur_measure;
    }
    // Sent after the counters are updated, since a notifier may read them back from the sequencer.
    NotifyTransport(MIDISequencerGUIEvent::GROUP_TRANSPORT_BEAT);
    if (state.cur_beat == 0) NotifyTransport(MIDISequencerGUIEvent::GROUP_TRANSPORT_MEASURE);
    if (!state.track_state.empty()) state.track_state[0].Process(*msg);
}

// Plays the whole song through the processors without notices, then puts the state back. The tempo
// scale counts: at 200 per cent a ten-second song gives 5.
double MIDISequencer::GetMisicDurationInSeconds() {
    const bool was = Silence();
    const MIDISequencerState saved = state;
    ResetToZero();
    double lastMs = 0;
    int track;
    MIDITimedBigMessage msg;
    while (GetNextEvent(&track, &msg))
        if (!msg.IsBeatMarker() && !msg.IsDataEnd()) lastMs = state.cur_time_ms;
    state = saved;
    // The enable flag belongs to the notifier, not to the saved state, so it is restored
    // separately.
    if (state.notifier) state.notifier->SetEnable(was);
    return lastMs / 1000.0;
}

}  // namespace tonwell
