// A Standard MIDI File reduced to the channel events a synth needs, timed in output frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace FMOD {

// One channel message at its time.
struct MidiClipEvent {
    uint32_t frame;  // output frame (at the mix rate) from the clip's start
    uint8_t status;  // message type in the high nibble (8, 9, B, C, E), MIDI channel in the low nibble
    uint8_t data1;   // first data byte
    uint8_t data2;   // second data byte (0 for program changes)
};

class MidiClip {
public:
    // Parses the file's bytes: note on/off, control, program and pitch-bend messages of every track merged in
    // time, tempo changes applied; null when the bytes are not a format 0 or 1 file with a metrical division.
    static std::unique_ptr<MidiClip> parse(const uint8_t* data, size_t size);

    // The messages in time order.
    const std::vector<MidiClipEvent>& events() const { return events_; }

    // Bit c set when MIDI channel c carries a message.
    uint16_t channelMask() const { return channelMask_; }

private:
    std::vector<MidiClipEvent> events_;  // all channel messages, sorted by frame
    uint16_t channelMask_ = 0;           // MIDI channels in use
};

}  // namespace FMOD
