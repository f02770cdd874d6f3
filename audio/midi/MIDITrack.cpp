// Track storage in growing blocks: appending, access, merging.
#include "MIDITrack.h"

#include <algorithm>
#include <cstring>

namespace tonwell {

// Stores timed events in a list of blocks, keeping apart the room granted, counted in capped
// chunks of 512, and the memory really allocated. Appending goes through NewSlot, which raises the
// room first, then the memory, and counts the event before its caller fills the slot. Merging
// appends to a separate track and then moves it into this one.
MIDITrack::MIDITrack(int n) {
    if (n > 0) Expand(n);
}

MIDITrack::MIDITrack(const MIDITrack& o) {
    CopyFrom(o);
}

MIDITrack& MIDITrack::operator=(const MIDITrack& o) {
    if (this != &o) CopyFrom(o);
    return *this;
}

void MIDITrack::Allocate(int count) {
    while (allocated < count) {
        const int b = int(blocks.size());
        // Sizes follow BlockStart: for a count of 100 from empty, blocks of 16, 16, 32 and 64 are
        // added and allocated ends at 128.
        blocks.push_back(std::make_unique<MIDITimedBigMessage[]>(BlockStart(b + 1) - BlockStart(b)));
        allocated = BlockStart(b + 1);
    }
}

void MIDITrack::CopyFrom(const MIDITrack& o) {
    Allocate(o.numEvents);
    for (int i = 0; i < o.numEvents; ++i) Slot(i) = o.Slot(i);
    numEvents = o.numEvents;
    // Rounds up to whole chunks, so 600 events need 2; a larger room this track already had is
    // kept.
    roomChunks = std::max(roomChunks, (numEvents + kChunkSize - 1) / kChunkSize);
}

bool MIDITrack::Expand(int n) {
    // The division rounds down before adding one, so n = 1 gives one chunk and n = 512 gives two.
    const int add = (n > 0 ? n : 0) / kChunkSize + 1;
    if (roomChunks + add > kMaxChunks) return false;
    roomChunks += add;
    return true;
}

void MIDITrack::Shrink() {
    roomChunks = (numEvents + kChunkSize - 1) / kChunkSize;
    // With 40 events the last one, 39, lies in block 2, so three blocks stay and allocated becomes
    // 64.
    blocks.resize(numEvents ? BlockOf(numEvents - 1) + 1 : 0);
    allocated = BlockStart(int(blocks.size()));
}

MIDITimedBigMessage* MIDITrack::NewSlot() {
    if (numEvents == GetBufferSize() && !Expand(kChunkSize)) return nullptr;
    if (numEvents == allocated) Allocate(numEvents + 1);
    // The slot may still hold an event from before a Clear, so callers must overwrite it whole.
    return &Slot(numEvents++);
}

bool MIDITrack::PutEvent(const MIDITimedBigMessage& msg) {
    MIDITimedBigMessage* slot = NewSlot();
    if (!slot) return false;
    *slot = msg;
    return true;
}

bool MIDITrack::PutEvent(const MIDITimedMessage& msg, const MIDISystemExclusive* sysex) {
    MIDITimedBigMessage* slot = NewSlot();
    if (!slot) return false;
    *slot = MIDITimedBigMessage(msg, sysex);
    return true;
}

bool MIDITrack::PutEvent(const MIDIDeltaTimedBigMessage& msg) {
    // Read before NewSlot, which raises numEvents and would make the new slot the last event.
    const MIDIClockTime time = GetLastEventTime() + msg.GetDeltaTime();
    MIDITimedBigMessage* slot = NewSlot();
    if (!slot) return false;
    *slot = MIDITimedBigMessage(msg, time);
    return true;
}

bool MIDITrack::PutEvent2(MIDITimedBigMessage& msg) {
    MIDITimedBigMessage* slot = NewSlot();
    if (!slot) return false;
    // Saved because Clear below resets it; when no slot was free, msg has already been left
    // untouched.
    const MIDIClockTime time = msg.GetTime();
    *slot = std::move(msg);
    msg.Clear();
    msg.SetTime(time);
    return true;
}

bool MIDITrack::PutTextEvent(MIDIClockTime time, unsigned char type, const char* text, int length) {
    if (length <= 0) length = text ? static_cast<int>(std::strlen(text)) : 0;
    auto payload = std::make_unique<MIDISystemExclusive>(length);
    payload->PutBytes(reinterpret_cast<const unsigned char*>(text), length);
    MIDITimedBigMessage msg;
    msg.SetText(type);
    msg.SetTime(time);
    msg.SetSysExBuffer(std::move(payload));
    return PutEvent2(msg);
}

const MIDITimedBigMessage* MIDITrack::GetEvent(int i) const {
    return i >= 0 && i < numEvents ? &Slot(i) : nullptr;
}

MIDITimedBigMessage* MIDITrack::GetEventAddress(int i) {
    return i >= 0 && i < numEvents ? &Slot(i) : nullptr;
}

bool MIDITrack::SetEvent(int i, const MIDITimedBigMessage& msg) {
    MIDITimedBigMessage* slot = GetEventAddress(i);
    if (!slot) return false;
    *slot = msg;
    return true;
}

// The event keeps its index, so the numbers of the others do not shift.
bool MIDITrack::MakeEventNoOp(int i) {
    MIDITimedBigMessage* slot = GetEventAddress(i);
    if (!slot) return false;
    slot->SetNoOp();
    slot->ClearSysEx();
    return true;
}

bool MIDITrack::FindEventNumber(MIDIClockTime time, int* out) const {
    // A linear scan in stored order, so it also works on a track whose times are not sorted.
    for (int i = 0; i < numEvents; ++i) {
        if (Slot(i).GetTime() >= time) {
            *out = i;
            return true;
        }
    }
    *out = numEvents;
    return false;
}

bool MIDITrack::EventsOrderOK() const {
    for (int i = 1; i < numEvents; ++i)
        if (Slot(i).GetTime() < Slot(i - 1).GetTime()) return false;
    return true;
}

void MIDITrack::ClearAndMerge(const MIDITrack* a, const MIDITrack* b) {
    const MIDITrack empty;
    if (!a) a = &empty;
    if (!b) b = &empty;
    // Built aside, so either source may be this track.
    MIDITrack merged;
    MIDIClockTime latest = 0;
    int ia = 0, ib = 0;
    while (ia < a->numEvents || ib < b->numEvents) {
        // The test for b's end comes first, so no slot past its last event is read.
        const bool takeA =
            ia < a->numEvents && (ib == b->numEvents || a->Slot(ia).GetTime() <= b->Slot(ib).GetTime());
        const MIDITimedBigMessage& e = takeA ? a->Slot(ia++) : b->Slot(ib++);
        // Taken before the filter, so dropped events count too: data ends at 480 and 960 give one
        // closing end at 960.
        if (e.GetTime() > latest) latest = e.GetTime();
        if (!e.IsNoOp() && !e.IsDataEnd()) merged.PutEvent(e);
    }
    MIDITimedBigMessage end;
    end.SetDataEnd();
    end.SetTime(latest);
    merged.PutEvent(end);
    *this = std::move(merged);
}

int MIDITrack::RemoveIdenticalEvents(int window) {
    int removed = 0;
    for (int i = 0; i < numEvents; ++i) {
        // Without this, two no-operations could match each other and be counted as removed.
        if (Slot(i).IsNoOp()) continue;
        for (int j = i + 1; j < numEvents && j < i + window; ++j) {
            if (Slot(i) == Slot(j)) {
                // The earlier copy goes and the last stays: with window 2, three equal neighbours
                // lose the first two, and 2 is returned. A window of 1 or less compares nothing.
                MakeEventNoOp(i);
                ++removed;
                break;
            }
        }
    }
    return removed;
}

}  // namespace tonwell
