// Counts of sounding notes per channel and note, with the hold pedal per channel.
#pragma once

#include "MIDIMessage.h"

namespace tonwell {

class MIDIMatrix {
public:
    // Counts a channel message; true for note messages (counted or not), all-notes-off and hold pedal.
    bool Process(const MIDIMessage& m);
    void Clear();
    void ClearChannel(int ch);

    int GetTotalCount() const { return totalCount; }
    int GetChannelCount(int ch) const { return ValidChannel(ch) ? channelCount[ch] : 0; }
    int GetNoteCount(int ch, int note) const;
    bool GetHoldPedal(int ch) const { return ValidChannel(ch) && holdPedal[ch]; }

private:
    static bool ValidChannel(int ch) { return ch >= 0 && ch < 16; }
    void NoteOn(int ch, int note);
    void NoteOff(int ch, int note);

    signed char noteCount[16][128] = {};  // sounding count per channel and note
    int channelCount[16] = {};            // sounding notes per channel
    bool holdPedal[16] = {};              // the channel's hold pedal is down
    int totalCount = 0;                   // sounding notes on all channels
};

}  // namespace tonwell
