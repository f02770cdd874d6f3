// The song player's one listener: chords sounding and judged, notes coming and sounding, and numbered events.
#pragma once

class MidiEvent;

// The `type` of PianoPlayerDelegate::playEvent.
enum PlayerEventCode : int {
    PlayerEventEarly = 1,       // a tap found nothing in reach, or its chord was 350 ms or more ahead
    PlayerEventLate = 2,        // the tapped chord was 350 ms or more late
    PlayerEventStart = 3,       // play starts with no chord prepared yet (a = song length in ms)
    PlayerEventMode = 5,        // the play mode was set
    PlayerEventHitDone = 9,     // a chord holding melody was judged (a = 1)
    PlayerEventHitScore = 10,   // a chord judged within 350 ms (a = score 0-100)
    PlayerEventComplete = 11,   // the song is complete (a = average score, b = chords judged)
    PlayerEventBeat = 12,       // a beat with a chord or drum note (a = strong, b = weak flag)
    PlayerEventNote = 13,       // a note is sounded (a = note)
    PlayerEventProgress = 14,   // per cent of the song played (a)
    PlayerEventPlayTime = 15,   // the clock in playback and recording (a = ms)
    PlayerEventStopNotes = 16,  // sustained sampled notes are released (a = note or 0)
};

class PianoPlayerDelegate {
public:
    // A prepared chord starts sounding.
    virtual void playNoteStart() {}
    // A chord holding melody has been judged.
    virtual void playNoteEnd() {}
    // A note sounds now; the event is valid during the call only.
    virtual void playNoteNotify(MidiEvent* event) { (void)event; }
    // A melody note (or a beat, type 2) will be due at its time; valid during the call only.
    virtual void playComingNoteNotify(MidiEvent* event) { (void)event; }
    // One of the PlayerEventCode events.
    virtual void playEvent(int type, int a, int b) { (void)type, (void)a, (void)b; }
    virtual ~PianoPlayerDelegate() = default;
};
