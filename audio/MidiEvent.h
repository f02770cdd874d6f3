// One timed event of a song: a note-on, its note-off or a beat, in milliseconds from the song's start.
#pragma once

#include <cstdint>

#include "NoteRole.h"
#include "stage/Ref.h"

// General MIDI drum notes that count as playable beats.
inline constexpr int drumBeatNote[15] = {35, 36, 37, 38, 40, 43, 47, 50, 41, 45, 48, 46, 49, 57, 52};

class MidiEvent : public stage::Ref {
public:
    // Values of `type`.
    enum Type : int { NoteOn = 0, NoteOff = 1, Beat = 2 };

    int time = 0;                      // ms from the song's start (a note-off: its own time)
    int note = 0;                      // MIDI note 0-127; a beat carries 1
    int velocity = 0;                  // MIDI velocity as read
    int channel = 0;                   // MIDI channel 0-15 (9 is the drum channel)
    int role = NoteRoleAccompaniment;  // a NoteRole
    int program = 0;                   // General MIDI program of the channel, or the recording's instrument
    int volume = 127;                  // the channel's last controller-7 value
    int duration = 0;                  // sounding length in ms, 0 until the length rules set it
    int type;                          // a Type
    const char* lyricWord = nullptr;   // one lyric character, or null
    int drumWeight = 0;                // drum weights sounding with this note
    uint8_t flag = 0;                  // left to consumers

    // An empty event of the given type.
    explicit MidiEvent(int type) : type(type) {}

    // The event's type.
    int getType() const { return type; }

    // True for the roles that take the melody look (1 and 3, not 2).
    bool isMelodyEvent() const;

    // A drum-channel note that is no playable beat becomes role 3.
    void checkIfBeatble();

    // Copies every field but the type into other; nothing for null.
    void cloneToEvent(MidiEvent* other) const;

    // A new event of the same type and fields, holding one reference.
    MidiEvent* clone() const;
};
