// The main thread's view of the channel slots: which play each holds, and the handles given out for them.
#pragma once

#include <cstdint>
#include <vector>

#include "Channel.h"

namespace FMOD {

class Mixer;

class ChannelTable {
public:
    // Plays of one slot whose handles stay apart; a handle kept longer may name a later play of its slot.
    static constexpr uint32_t kHandleGenerations = 1024;

    // A table of count slots for system.
    ChannelTable(System* system, int count);

    // The slot for a new play: the first free one, else the one whose play started first.
    int choose(const Mixer& mixer) const;

    // The generation the next play on slot gets.
    uint32_t nextGeneration(int slot) const;

    // Records the play posted on slot and returns its handle.
    Channel* begin(int slot, uint32_t generation, const Sound* sound);

    // True while the play has neither ended nor been stopped or stolen.
    bool live(int slot, uint32_t generation, const Mixer& mixer) const;

    // Forgets the slot's play (the caller posted its stop).
    void end(int slot) { records_[slot].live = 0; }

    // Forgets every play of sound (the caller posted its release).
    void endAll(const Sound* sound);

private:
    // What the main thread knows of one slot.
    struct Record {
        uint32_t generation = 0;       // generation of the last play posted
        uint32_t live = 0;             // that generation while it was not stopped, else 0
        uint64_t serial = 0;           // start order of that play
        const Sound* sound = nullptr;  // the sound it plays
    };

    bool busy(int slot, const Mixer& mixer) const;

    System* system_;                // written into every handle
    std::vector<Record> records_;   // one a slot
    std::vector<Channel> handles_;  // kHandleGenerations a slot, reused round the generations
    uint64_t serial_ = 0;           // plays begun
};

}  // namespace FMOD
