// One note of a song: its note-on, the note-off once it arrived, and the link to the next note of its list.
#pragma once

#include "MidiEvent.h"

class MidiEventSet {
public:
    MidiEvent* on;                 // the note-on (one reference held), never null
    MidiEvent* off = nullptr;      // the note-off (one reference held), null until it arrives
    MidiEventSet* next = nullptr;  // the following note of the list

    // Takes over the caller's reference to on.
    explicit MidiEventSet(MidiEvent* on) : on(on) {}
    ~MidiEventSet();
    MidiEventSet(const MidiEventSet&) = delete;
    MidiEventSet& operator=(const MidiEventSet&) = delete;

    // The note-on's time in ms.
    int getTime() const { return on->time; }

    // A new set holding clones of both events, unlinked.
    MidiEventSet* clone() const;

    // The length to sound the note for, in ms; sampled tells a sampled instrument plays it.
    int getDuration(bool sampled) const;
};
