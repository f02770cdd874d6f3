// The timed messages of one track, in blocks that never move once allocated and grow with the events.
#pragma once

#include <bit>
#include <memory>
#include <vector>

#include "MIDIDeltaTimedMessage.h"
#include "MIDITimedBigMessage.h"

namespace tonwell {

class MIDITrack {
public:
    static constexpr int kChunkSize = 512;  // events per chunk of room
    static constexpr int kMaxChunks = 511;  // chunks of room a track may ever hold

    // Empty; with n above 0 it reserves room for n events.
    explicit MIDITrack(int n = 0);
    // Copies every event.
    MIDITrack(const MIDITrack& o);
    MIDITrack& operator=(const MIDITrack& o);
    MIDITrack(MIDITrack&&) noexcept = default;
    MIDITrack& operator=(MIDITrack&&) noexcept = default;

    // Adds n / 512 + 1 chunks of room; false when that would pass the chunk limit. Memory is taken only as
    // events arrive, so a track of one event costs a few, whatever its room.
    bool Expand(int n = kChunkSize);
    // Gives back the room after the chunk holding the last event, and the memory after the last event's
    // block.
    void Shrink();
    // Forgets the events; the chunks stay.
    void Clear() { numEvents = 0; }

    // Appends a copy; false when the track cannot grow.
    bool PutEvent(const MIDITimedBigMessage& msg);
    // Appends a message with a copy of optional payload bytes.
    bool PutEvent(const MIDITimedMessage& msg, const MIDISystemExclusive* sysex = nullptr);
    // Appends at the last event's time plus the delta.
    bool PutEvent(const MIDIDeltaTimedBigMessage& msg);
    // Appends by moving: `msg` is left cleared with its time kept.
    bool PutEvent2(MIDITimedBigMessage& msg);
    // Appends a meta event holding `text` (length 0: up to its NUL) as its payload.
    bool PutTextEvent(MIDIClockTime time, unsigned char type, const char* text, int length = 0);

    // Event i, or null outside 0 .. count - 1.
    const MIDITimedBigMessage* GetEvent(int i) const;
    MIDITimedBigMessage* GetEventAddress(int i);
    // Replaces event i; false outside the events.
    bool SetEvent(int i, const MIDITimedBigMessage& msg);
    // Turns event i into a no-operation; false outside the events.
    bool MakeEventNoOp(int i);
    // The first event at or after `time` (true), or the count (false).
    bool FindEventNumber(MIDIClockTime time, int* out) const;
    // No event's time is below its predecessor's.
    bool EventsOrderOK() const;
    // Tracks are kept in the order they are filled; nothing to do.
    void SortEventsOrder() {}
    // Becomes a and b merged in time order (b after a at equal times), without no-operations and data
    // ends, closed by one data end at the latest time seen.
    void ClearAndMerge(const MIDITrack* a, const MIDITrack* b);
    // Makes each event equal to one of the next window - 1 a no-operation; returns how many.
    int RemoveIdenticalEvents(int window);

    int GetNumEvents() const { return numEvents; }
    // Room in events (a multiple of 512).
    int GetBufferSize() const { return roomChunks * kChunkSize; }
    // Events the allocated blocks can hold: grows with the events, not with the room.
    int GetAllocatedSize() const { return allocated; }
    // Time of the last event, 0 when empty.
    MIDIClockTime GetLastEventTime() const { return numEvents ? Slot(numEvents - 1).GetTime() : 0; }

private:
    static constexpr int kFirstBlock = 16;  // events of the first block; the next ones double up to 512

    static constexpr int kChunkBlocks = 6;  // blocks of the first chunk: 16, 16, 32, 64, 128, 256 events

    // Block holding event i, and the first event of block b.
    static int BlockOf(int i) {
        if (i >= kChunkSize) return kChunkBlocks - 1 + i / kChunkSize;
        return i < kFirstBlock ? 0 : std::bit_width(unsigned(i)) - std::bit_width(unsigned(kFirstBlock)) + 1;
    }
    static int BlockStart(int b) {
        if (b >= kChunkBlocks) return (b - kChunkBlocks + 1) * kChunkSize;
        return b == 0 ? 0 : kFirstBlock << (b - 1);
    }
    MIDITimedBigMessage& Slot(int i) {
        // Past the first chunk, blocks are whole chunks.
        if (i >= kChunkSize) return blocks[size_t(kChunkBlocks - 1 + i / kChunkSize)][i % kChunkSize];
        const int b = BlockOf(i);
        return blocks[size_t(b)][i - BlockStart(b)];
    }
    const MIDITimedBigMessage& Slot(int i) const { return const_cast<MIDITrack*>(this)->Slot(i); }
    // Allocates blocks until `count` events fit.
    void Allocate(int count);
    // The next free slot, grown into when full; null when the track is at its limit.
    MIDITimedBigMessage* NewSlot();
    void CopyFrom(const MIDITrack& o);

    std::vector<std::unique_ptr<MIDITimedBigMessage[]>> blocks;  // allocated blocks, in order
    int roomChunks = 0;                                          // chunks of room granted
    int allocated = 0;                                           // events the blocks hold
    int numEvents = 0;                                           // events held
};

}  // namespace tonwell
