// The main thread's view of the channel slots: which play each holds, and the handles given out for them.
#include "ChannelTable.h"

#include "Mixer.h"

namespace FMOD {

// Tracks plays by slot and generation, so that a handle from an earlier play is recognised as
// stale. A new play goes through choose(), nextGeneration() and begin(); later calls are checked
// with live(), which compares the record with the generation the mixer reports as ended. Handles
// are allocated once here, so their addresses stay valid.
ChannelTable::ChannelTable(System* system, int count)
    : system_(system), records_(size_t(count)), handles_(size_t(count) * kHandleGenerations) {}

bool ChannelTable::busy(int slot, const Mixer& mixer) const {
    uint32_t live = records_[slot].live;
    return live != 0 && mixer.ended(slot) != live;
}

int ChannelTable::choose(const Mixer& mixer) const {
    int oldest = 0;
    for (int slot = 0; slot < int(records_.size()); ++slot) {
        if (!busy(slot, mixer)) return slot;
        // Reached only for busy slots; the lowest serial marks the earliest start.
        if (records_[slot].serial < records_[oldest].serial) oldest = slot;
    }
    return oldest;
}

uint32_t ChannelTable::nextGeneration(int slot) const {
    uint32_t next = records_[slot].generation + 1;
    return next ? next : 1;  // 0 means "no play"
}

Channel* ChannelTable::begin(int slot, uint32_t generation, const Sound* sound) {
    records_[slot] = {generation, generation, ++serial_, sound};
    // Slot 2 with generation 1030 uses entry 2 * 1024 + 6 = 2054.
    Channel& handle = handles_[size_t(slot) * kHandleGenerations + generation % kHandleGenerations];
    handle.system_ = system_;
    handle.slot_ = slot;
    handle.generation_ = generation;
    return &handle;
}

bool ChannelTable::live(int slot, uint32_t generation, const Mixer& mixer) const {
    return generation != 0 && records_[slot].live == generation && mixer.ended(slot) != generation;
}

void ChannelTable::endAll(const Sound* sound) {
    for (Record& record : records_) {
        // The generation stays, so the slot's next play still gets a new number.
        if (record.sound == sound) record.live = 0;
    }
}

}  // namespace FMOD
