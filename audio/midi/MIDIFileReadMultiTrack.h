// The reader's sink that stores every event of a file in a multitrack.
#pragma once

#include "MIDIFileEvents.h"
#include "MIDIMultiTrack.h"

namespace tonwell {

class MIDIFileReadMultiTrack : public MIDIFileEvents {
public:
    // Fills `mt` (not owned); an owning multitrack grows as the file's tracks turn up.
    explicit MIDIFileReadMultiTrack(MIDIMultiTrack* mt) : multitrack(mt) {}

    bool ChanMessage(const MIDITimedMessage& msg) override;
    bool mf_sysex(MIDIClockTime time, int status, int len, const unsigned char* data) override;
    void mf_header(int format, int ntrks, int division) override;
    void mf_starttrack(int trk) override;
    void mf_endtrack(int) override { current = nullptr; }
    void SortEventsOrder() override { multitrack->SortEventsOrder(); }

    bool mf_tempo(MIDIClockTime time, unsigned char b0, unsigned char b1, unsigned char b2) override;
    bool mf_timesig(MIDIClockTime time, int num, int power, int clocks, int thirtySeconds) override;
    bool mf_keysig(MIDIClockTime time, int sharps, int minor) override;
    bool mf_sqspecific(MIDIClockTime time, int len, const unsigned char* data) override;
    bool mf_text(MIDIClockTime time, int type, int len, const unsigned char* data) override;
    bool mf_eot(MIDIClockTime time) override;
    bool mf_metamisc(MIDIClockTime time, int type, int len, const unsigned char* data) override;

private:
    // Stores a message in the current track; false when there is none or it is full.
    bool Store(const MIDITimedMessage& msg);
    // Stores a message with a copy of `data` as its payload.
    bool StoreWithPayload(const MIDITimedMessage& msg, int len, const unsigned char* data);
    // A text-like meta event of `type` whose bytes are its payload.
    bool StoreText(MIDIClockTime time, int type, int len, const unsigned char* data);

    MIDIMultiTrack* multitrack;    // what is filled
    MIDITrack* current = nullptr;  // the track being read, or null between tracks
};

}  // namespace tonwell
