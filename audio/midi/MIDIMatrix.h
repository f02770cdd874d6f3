// Counts of sounding notes per channel and note, with the hold pedal per channel.
#pragma once

#include <cstdint>
#include <vector>

#include "MIDIMessage.h"

namespace tonwell {

class MIDIMatrix {
public:
    // Counts a channel message; true for note messages (counted or not), all-notes-off and hold pedal.
    bool Process(const MIDIMessage& m);
    void Clear();
    void ClearChannel(int ch);

    int GetTotalCount() const { return totalCount; }
    int GetChannelCount(int ch) const;
    int GetNoteCount(int ch, int note) const;
    bool GetHoldPedal(int ch) const { return ValidChannel(ch) && (holdPedals >> ch & 1) != 0; }

private:
    // One channel and note that sounds.
    struct Sounding {
        uint8_t channel;  // 0-15
        uint8_t note;     // 0-127
        int8_t count;     // how many times it sounds, 1-127
    };

    static bool ValidChannel(int ch) { return ch >= 0 && ch < 16; }
    void NoteOn(int ch, int note);
    void NoteOff(int ch, int note);
    // Index of the entry of channel and note, -1 when it does not sound.
    int IndexOf(int ch, int note) const;

    // Only the sounding notes: a sequencer keeps one matrix per track, and a file may have 65535 tracks.
    std::vector<Sounding> sounding;  // in no order
    uint16_t holdPedals = 0;         // bit n: channel n's hold pedal is down
    int totalCount = 0;              // sounding notes on all channels
};

}  // namespace tonwell
