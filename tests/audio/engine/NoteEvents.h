// Note events for the event tests, built in one call.
#pragma once

#include "MidiEvent.h"

namespace enginetest {

// A new event (one reference) of type at time.
inline MidiEvent* noteEvent(int type, int time, int note = 60, int channel = 0,
                            int role = NoteRoleAccompaniment, int duration = 0) {
    auto* event = new MidiEvent(type);
    event->time = time;
    event->note = note;
    event->channel = channel;
    event->role = role;
    event->duration = duration;
    return event;
}

}  // namespace enginetest
