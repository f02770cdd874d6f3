// What changed in a sequencer, as one 32-bit code: group << 24 | sub-group << 12 | item.
#pragma once

#include <cstdint>

namespace tonwell {

// Packs a change into one integer and takes it apart again; item numbers repeat between groups, so
// an item means something only together with its group.
class MIDISequencerGUIEvent {
public:
    enum Group { GROUP_ALL = 0, GROUP_CONDUCTOR = 1, GROUP_TRANSPORT = 2, GROUP_TRACK = 3 };
    enum ConductorItem { GROUP_CONDUCTOR_TEMPO = 1, GROUP_CONDUCTOR_TIMESIG = 2 };
    enum TransportItem { GROUP_TRANSPORT_MEASURE = 2, GROUP_TRANSPORT_BEAT = 3 };
    enum TrackItem { GROUP_TRACK_NAME = 1, GROUP_TRACK_PG = 2, GROUP_TRACK_NOTE = 3, GROUP_TRACK_VOLUME = 4 };

    explicit MIDISequencerGUIEvent(uint32_t code = 0) : bits(code) {}
    // Each field is cut to its width so that it cannot spill into its neighbour. Group 3,
    // sub-group 2, item 4 gives 0x03002004.
    MIDISequencerGUIEvent(int group, int subgroup, int item)
        : bits(uint32_t(group & 0xFF) << 24 | uint32_t(subgroup & 0xFFF) << 12 | uint32_t(item & 0xFFF)) {}

    uint32_t GetCode() const { return bits; }
    int GetEventGroup() const { return static_cast<int>(bits >> 24); }
    int GetEventSubGroup() const { return static_cast<int>((bits >> 12) & 0xFFF); }
    int GetEventItem() const { return static_cast<int>(bits & 0xFFF); }

private:
    uint32_t bits;  // group, sub-group and item packed
};

}  // namespace tonwell
