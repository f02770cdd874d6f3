// Storing a file's events in a multitrack.
#include "MIDIFileReadMultiTrack.h"

#include <algorithm>
#include <cmath>

namespace tonwell {

// Turns the parser's calls into messages stored in a multitrack. The header sets the clock,
// mf_starttrack chooses the current track, and each later handler builds a message, stamps it with
// its time and hands it to Store, or to StoreWithPayload when its data must go along whole. The
// handlers therefore need a started track. A false result from storing goes back to the parser,
// which stops there.
void MIDIFileReadMultiTrack::mf_header(int, int, int division) {
    // Zero stands for a file timed in beats; it also clears a rate left by an earlier header.
    multitrack->SetClksPerSecond(0);
    if (!(division & 0x8000)) {
        multitrack->SetClksPerBeat(division);
        return;
    }
    // A time code: the high byte is minus the frames per second (29 standing for 29.97 drop-frame), the low
    // byte the clocks per frame. Beats (for the markers) are taken as half a second, 120 per minute.
    const int fps = -static_cast<signed char>(division >> 8);
    // For a division of 0xE728 the high byte is -25 and the low byte 40: 25 x 40 = 1000 clocks a
    // second, so 500 a beat.
    const double perSecond = (fps == 29 ? 29.97 : fps) * (division & 0xFF);
    multitrack->SetClksPerSecond(perSecond);
    // At least 1, since a low byte of 0 would give a beat of no clocks.
    multitrack->SetClksPerBeat(std::max(1, int(std::lround(perSecond / 2))));
}

void MIDIFileReadMultiTrack::mf_starttrack(int trk) {
    // Grown per track found, never from the header's count, which a tiny file can set to 65535.
    if (trk >= multitrack->GetNumTracks()) multitrack->GrowTo(trk + 1);
    current = multitrack->GetTrack(trk);
}

bool MIDIFileReadMultiTrack::Store(const MIDITimedMessage& msg) {
    // False before any track has started as well as when the track refuses the event.
    return current && current->PutEvent(msg);
}

bool MIDIFileReadMultiTrack::StoreWithPayload(const MIDITimedMessage& msg, int len,
                                              const unsigned char* data) {
    if (!current) return false;
    // data points into the parser's buffer, which the next event overwrites, so the message needs
    // a payload of its own.
    auto payload = std::make_unique<MIDISystemExclusive>(len);
    payload->PutBytes(data, len);
    MIDITimedBigMessage big(msg);
    big.SetSysExBuffer(std::move(payload));
    return current->PutEvent2(big);
}

bool MIDIFileReadMultiTrack::StoreText(MIDIClockTime time, int type, int len, const unsigned char* data) {
    MIDITimedMessage msg;
    // The meta type is kept in the message itself, so the payload holds the data alone.
    msg.SetText(static_cast<unsigned char>(type));
    msg.SetTime(time);
    return StoreWithPayload(msg, len, data);
}

bool MIDIFileReadMultiTrack::ChanMessage(const MIDITimedMessage& msg) {
    // Overriding the dispatcher means that the separate note, controller and program handlers are
    // not called for this sink; channel messages of every kind are stored as they come.
    return Store(msg);
}

bool MIDIFileReadMultiTrack::mf_sysex(MIDIClockTime time, int status, int len, const unsigned char* data) {
    MIDITimedMessage msg;
    msg.SetSysEx(static_cast<unsigned char>(status));
    msg.SetTime(time);
    // The first bytes also in the record, where the message tests look.
    if (len > 0) msg.SetByte1(data[0]);
    if (len > 1) msg.SetByte2(data[1]);
    if (len > 2) msg.SetByte3(data[2]);
    if (len > 3) msg.SetByte4(data[3]);
    if (len > 4) msg.SetByte5(data[4]);
    return StoreWithPayload(msg, len, data);
}

bool MIDIFileReadMultiTrack::mf_tempo(MIDIClockTime time, unsigned char b0, unsigned char b1,
                                      unsigned char b2) {
    MIDITimedMessage msg;
    // Bytes 07 A1 20 make 500000 microseconds per quarter note, which is 120 beats a minute.
    msg.SetTempo(uint32_t(b0) << 16 | uint32_t(b1) << 8 | b2);
    msg.SetTime(time);
    return Store(msg);
}

bool MIDIFileReadMultiTrack::mf_timesig(MIDIClockTime time, int num, int power, int clocks,
                                        int thirtySeconds) {
    MIDITimedMessage msg;
    // The denominator stays a power of two: 6 and 3 stand for 6/8.
    msg.SetTimeSig(static_cast<unsigned char>(num), static_cast<unsigned char>(power),
                   static_cast<unsigned char>(clocks), static_cast<unsigned char>(thirtySeconds));
    msg.SetTime(time);
    return Store(msg);
}

bool MIDIFileReadMultiTrack::mf_keysig(MIDIClockTime time, int sharps, int minor) {
    MIDITimedMessage msg;
    // The sign must survive, since flats are negative: -3 is three flats.
    msg.SetKeySig(static_cast<signed char>(sharps), static_cast<unsigned char>(minor));
    msg.SetTime(time);
    return Store(msg);
}

bool MIDIFileReadMultiTrack::mf_sqspecific(MIDIClockTime time, int len, const unsigned char* data) {
    return StoreText(time, META_SEQUENCER_SPECIFIC, len, data);
}

bool MIDIFileReadMultiTrack::mf_text(MIDIClockTime time, int type, int len, const unsigned char* data) {
    return StoreText(time, type, len, data);
}

// The end is stored as an event with its own time, which may be later than the last note's.
bool MIDIFileReadMultiTrack::mf_eot(MIDIClockTime time) {
    MIDITimedMessage msg;
    msg.SetDataEnd();
    msg.SetTime(time);
    return Store(msg);
}

bool MIDIFileReadMultiTrack::mf_metamisc(MIDIClockTime time, int type, int len, const unsigned char* data) {
    MIDITimedMessage msg;
    msg.SetMetaType(static_cast<unsigned char>(type));
    // These events get no payload, so only their first five data bytes are stored. A tempo, time
    // or key signature too short for its fixed layout arrives here as well.
    for (int i = 0; i < len && i < 5; ++i) msg.SetMetaData(i, data[i]);
    msg.SetTime(time);
    return Store(msg);
}

}  // namespace tonwell
