// The file reader's event sink: handlers for everything a Standard MIDI File holds, all empty here.
#pragma once

#include "MIDITimedMessage.h"

namespace tonwell {

class MIDIFileEvents {
public:
    virtual ~MIDIFileEvents() = default;

    // The clocks since the previous event of the track.
    virtual void UpdateTime(MIDIClockTime) {}
    // A channel message at its time; dispatched by status. False refuses it and stops the reader.
    virtual bool ChanMessage(const MIDITimedMessage& msg);
    // A meta event (data NUL-terminated after `len` bytes); dispatched by type.
    virtual bool MetaEvent(MIDIClockTime time, int type, int len, const unsigned char* data);
    // A system-exclusive event (status 0xF0 or 0xF7) and its bytes.
    virtual bool mf_sysex(MIDIClockTime, int, int, const unsigned char*) { return true; }
    // The file header: format (0-2), declared track count, clocks per beat.
    virtual void mf_header(int, int, int) {}
    // Track n starts.
    virtual void mf_starttrack(int) {}
    // Track n ended.
    virtual void mf_endtrack(int) {}
    // Why the reader stopped.
    virtual void mf_error(const char*) {}
    // Called once the whole file was read.
    virtual void SortEventsOrder() {}

    virtual bool mf_note_on(const MIDITimedMessage&) { return true; }
    virtual bool mf_note_off(const MIDITimedMessage&) { return true; }
    virtual bool mf_poly_after(const MIDITimedMessage&) { return true; }
    // Controllers below 124.
    virtual bool mf_control(const MIDITimedMessage&) { return true; }
    // Controllers 124 and up (channel mode messages).
    virtual bool mf_system_mode(const MIDITimedMessage&) { return true; }
    virtual bool mf_program(const MIDITimedMessage&) { return true; }
    virtual bool mf_chan_after(const MIDITimedMessage&) { return true; }
    virtual bool mf_bender(const MIDITimedMessage&) { return true; }

    // Tempo: three big-endian bytes of microseconds per quarter note.
    virtual bool mf_tempo(MIDIClockTime, unsigned char, unsigned char, unsigned char) { return true; }
    // Time signature: numerator, denominator power, clocks per click, thirty-seconds per quarter.
    virtual bool mf_timesig(MIDIClockTime, int, int, int, int) { return true; }
    // Key signature: sharps (negative for flats), minor flag.
    virtual bool mf_keysig(MIDIClockTime, int, int) { return true; }
    virtual bool mf_sqspecific(MIDIClockTime, int, const unsigned char*) { return true; }
    // Text of meta types 1-15.
    virtual bool mf_text(MIDIClockTime, int, int, const unsigned char*) { return true; }
    // End of track.
    virtual bool mf_eot(MIDIClockTime) { return true; }
    // Every other meta event.
    virtual bool mf_metamisc(MIDIClockTime, int, int, const unsigned char*) { return true; }
};

}  // namespace tonwell
