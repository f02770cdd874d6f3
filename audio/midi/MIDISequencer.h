// Walks a multitrack in time order, in clocks and milliseconds, adding beat markers and keeping track states.
#pragma once

#include <vector>

#include "MIDISequencerState.h"
#include "MIDISequencerTrackProcessor.h"

namespace tonwell {

class MIDISequencer {
public:
    // One state and one processor per track `m` has now; tempo scale 100 %, no solo.
    explicit MIDISequencer(MIDIMultiTrack* m, MIDISequencerGUIEventNotifier* n = nullptr);
    MIDISequencer(const MIDISequencer&) = delete;
    MIDISequencer& operator=(const MIDISequencer&) = delete;

    // Back to the start.
    void GoToZero();
    // Delivers every event before `clock`, then every one at it; true while events remain.
    bool GoToTime(MIDIClockTime clock);
    // Delivers every event before `ms`; true while events remain.
    bool GoToTimeMs(float ms);
    // Delivers up to the measure and beat, then every event at that clock; true when reached exactly.
    bool GoToMeasure(int measure, int beat = 0);

    // The next event's or beat marker's clock; false when no event is left.
    bool GetNextEventTime(MIDIClockTime* t) const;
    // The same in milliseconds; false also when the song's rate is not positive.
    bool GetNextEventTimeMs(float* t) const;
    bool GetNextEventTimeMs(double* t) const;
    // The next event (after its track's processor and state) or beat marker; false when none is left.
    bool GetNextEvent(int* track, MIDITimedBigMessage* msg);
    // Time of the last event that is not a marker or a data end; the position is kept.
    double GetMisicDurationInSeconds();

    MIDIClockTime GetCurrentMIDIClockTime() const { return state.cur_clock; }
    double GetCurrentTimeInMs() const { return state.cur_time_ms; }
    int GetCurrentBeat() const { return state.cur_beat; }
    int GetCurrentMeasure() const { return state.cur_measure; }
    // Tempo scale as a factor (1 = as written).
    double GetCurrentTempoScale() const { return tempo_scale / 100.0; }
    void SetCurrentTempoScale(float f) { tempo_scale = static_cast<int>(f * 100); }
    // Track 0's tempo in beats per minute.
    double GetCurrentTempo() const { return state.track_state.empty() ? 120 : state.track_state[0].tempobpm; }
    int GetNumTracks() const { return static_cast<int>(state.track_state.size()); }
    MIDISequencerTrackState* GetTrackState(int trk);
    const MIDISequencerTrackState* GetTrackState(int trk) const;
    MIDISequencerTrackProcessor* GetTrackProcessor(int trk);
    bool GetSoloMode() const { return solo_mode; }
    // Solo mode on or off; `trk` becomes the one soloed track (-1 for none).
    void SetSoloMode(bool on, int trk = -1);
    MIDISequencerState* GetState() { return &state; }
    void SetState(const MIDISequencerState* s) { state = *s; }
    // Processor and state of a track back to their defaults.
    void ResetTrack(int trk);
    void ResetAllTracks();

private:
    // State back to zero without telling the notifier.
    void ResetToZero();
    // Clocks per second from track 0's tempo, the tempo scale and the division.
    double ClocksPerSecond() const;
    // Clocks between beat markers from track 0's denominator; at least 1.
    MIDIClockTime BeatLength() const;
    // The next marker: one beat of the current signature after the last, never before the current clock.
    uint64_t NextBeatTime() const;
    // Milliseconds at `clock`, counted from the last delivered event.
    double MsAt(MIDIClockTime clock, double rate) const;
    // Milliseconds at `clock` into `ms`; false when the song's rate is not positive. A walk asks for the
    // next event's time and then takes the event: the second answer comes from the first.
    bool TimeOf(MIDIClockTime clock, double* ms) const;
    void DeliverEvent(int* track, MIDITimedBigMessage* msg);
    void DeliverMarker(int* track, MIDITimedBigMessage* msg);
    // Delivers every event or marker at `clock`.
    void DeliverAt(MIDIClockTime clock);
    // Silences the notifier while positioning; returns whether it was enabled.
    bool Silence();
    // Restores the notifier and tells it once that everything may have changed.
    void EndPositioning(bool wasEnabled);
    void NotifyTransport(int item) const;

    MIDISequencerState state;                                   // where the walk stands
    std::vector<MIDISequencerTrackProcessor> track_processors;  // one per track
    bool solo_mode = false;                                     // only track 0 and soloed tracks play
    int tempo_scale = 100;                                      // tempo in per cent of the written one

    // What a time in milliseconds is computed from.
    struct TimeInputs {
        MIDIClockTime clock;     // the clock asked for
        MIDIClockTime from;      // the last delivered event's clock
        double fromMs;           // and its milliseconds
        double tempo;            // track 0's tempo
        int scale;               // the tempo scale
        int division;            // clocks per beat
        double clocksPerSecond;  // a time-code file's rate
        bool operator==(const TimeInputs&) const = default;
    };
    // The last time computed.
    struct LastTime {
        TimeInputs inputs{};  // from these
        double rate = -1;     // the rate then (none yet: not positive)
        double ms = 0;        // the answer
    };
    mutable LastTime lastTime;  // the last answer of TimeOf
};

}  // namespace tonwell
