// Dispatch of channel messages and meta events to the sink's handlers.
#include "MIDIFileEvents.h"

namespace tonwell {

bool MIDIFileEvents::ChanMessage(const MIDITimedMessage& msg) {
    switch (msg.GetType()) {
        case NOTE_ON:
            return mf_note_on(msg);
        case NOTE_OFF:
            return mf_note_off(msg);
        case POLY_PRESSURE:
            return mf_poly_after(msg);
        case CONTROL_CHANGE:
            return msg.GetController() < 124 ? mf_control(msg) : mf_system_mode(msg);
        case PROGRAM_CHANGE:
            return mf_program(msg);
        case CHANNEL_PRESSURE:
            return mf_chan_after(msg);
        case PITCH_BEND:
            return mf_bender(msg);
        default:
            return true;
    }
}

bool MIDIFileEvents::MetaEvent(MIDIClockTime time, int type, int len, const unsigned char* data) {
    // Fixed layouts only when the event carries them; shorter ones pass as other meta events.
    if (type == META_TEMPO && len >= 3) return mf_tempo(time, data[0], data[1], data[2]);
    if (type == META_TIMESIG && len >= 4) return mf_timesig(time, data[0], data[1], data[2], data[3]);
    if (type == META_KEYSIG && len >= 2) return mf_keysig(time, static_cast<signed char>(data[0]), data[1]);
    if (type == META_SEQUENCER_SPECIFIC) return mf_sqspecific(time, len, data);
    if (type >= META_GENERIC_TEXT && type <= META_LAST_TEXT) return mf_text(time, type, len, data);
    if (type == META_DATA_END) return mf_eot(time);
    return mf_metamisc(time, type, len, data);
}

}  // namespace tonwell
