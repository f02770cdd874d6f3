// A singly linked list of notes in time order, which pairs each note-off with its note-on as it arrives.
#include "MidiEventList.h"

#include <algorithm>

namespace {

// The time every remaining note is moved to when a prelude is cut.
constexpr int kNewBaseTime = 2000;

// Notes between two entries of the time index.
constexpr int kIndexStep = 32;

// The note fills the low eight bits and the channel sits above them, so MIDI notes 0-127 never run
// into the channel: channel 2, note 60 gives 512 + 60 = 572.
int openKey(const MidiEvent* event) {
    return event->channel << 8 | event->note;
}

}  // namespace

int MidiEventList::insertEvent(MidiEvent* event) {
    if (!event) return 0;
    if (event->type == MidiEvent::NoteOn) {
        append(new MidiEventSet(event));
        return 1;
    }
    if (event->type != MidiEvent::NoteOff) return 0;
    // The list has taken over the reference, so an unmatched note-off must be released here; a
    // matched one lives on in its set.
    if (!closeNote(event)) event->release();
    return 1;
}

int MidiEventList::insertEventSet(MidiEventSet* set) {
    append(set);
    return 1;
}

void MidiEventList::append(MidiEventSet* set) {
    set->next = nullptr;
    timeIndexStale = true;
    // While openNotes is stale nothing is queued, because the rebuild walks the list and finds
    // this set there.
    if (!set->off && !openNotesStale) openNotes[openKey(set->on)].push_back(set);
    // The hint may lag behind the real tail, so the walk below still runs to the end; without a
    // hint it starts at the head.
    MidiEventSet* last = tailHint ? tailHint : head;
    if (!last) {
        head = tailHint = set;
        return;
    }
    while (last->next) last = last->next;
    last->next = set;
    tailHint = set;
}

bool MidiEventList::closeNote(MidiEvent* off) {
    if (openNotesStale) rebuildOpenNotes();
    auto open = openNotes.find(openKey(off));
    if (open == openNotes.end()) return false;
    std::deque<MidiEventSet*>& queue = open->second;
    while (!queue.empty() && queue.front()->off) queue.pop_front();  // closed some other way
    if (queue.empty()) return false;
    // The oldest open note closes first: with the same key struck at 100 and 200 ms, the first
    // note-off goes to the note at 100.
    queue.front()->off = off;
    queue.pop_front();
    return true;
}

void MidiEventList::rebuildOpenNotes() {
    openNotes.clear();
    for (MidiEventSet* set = head; set; set = set->next)
        if (!set->off) openNotes[openKey(set->on)].push_back(set);
    openNotesStale = false;
}

// Must follow every destruction of sets, since the tail hint, the index and the queues hold raw
// pointers to them. The index is only marked stale, as buildTimeIndex clears it before use.
void MidiEventList::invalidateHints() {
    tailHint = nullptr;
    timeIndexStale = true;
    openNotes.clear();
    openNotesStale = true;
}

int MidiEventList::deleteEventSet(MidiEventSet* set) {
    // link addresses the pointer that leads to the set, head or a next, so removing the first note
    // needs no special case.
    MidiEventSet** link = &head;
    while (*link && *link != set) link = &(*link)->next;
    if (!*link || !set) return 0;
    *link = set->next;
    delete set;
    invalidateHints();
    return 1;
}

void MidiEventList::removeAllEvent() {
    while (head) {
        MidiEventSet* next = head->next;
        delete head;
        head = next;
    }
    invalidateHints();
}

int MidiEventList::length() const {
    int n = 0;
    for (MidiEventSet* set = head; set; set = set->next) ++n;
    return n;
}

MidiEventSet* MidiEventList::getEventSet(int n) const {
    MidiEventSet* set = n >= 0 ? head : nullptr;
    for (; set && n > 0; --n) set = set->next;
    return set;
}

bool MidiEventList::isIncludeMelody() const {
    for (MidiEventSet* set = head; set; set = set->next) {
        if (set->on->role == NoteRoleMelody || set->on->role == NoteRoleTrackMelody) return true;
    }
    return false;
}

// Const, yet it writes the mutable index; until the list changes again, later calls return at
// once. 70 notes give entries for notes 0, 32 and 64.
void MidiEventList::buildTimeIndex() const {
    if (!timeIndexStale) return;
    timeIndex.clear();
    int n = 0;
    for (MidiEventSet* set = head; set; set = set->next, ++n)
        if (n % kIndexStep == 0) timeIndex.push_back(set);
    timeIndexStale = false;
}

MidiEventSet* MidiEventList::findFirstSetAfterTick(int t) const {
    // The list is in time order: start from the last indexed note before t.
    buildTimeIndex();
    // Steps back one entry because the answer may lie between two: with entries at 0, 1000 and
    // 2000 ms and t = 1500, the walk starts at 1000.
    auto after = std::partition_point(timeIndex.begin(), timeIndex.end(),
                                      [t](const MidiEventSet* set) { return set->getTime() < t; });
    MidiEventSet* set = after == timeIndex.begin() ? head : *(after - 1);
    while (set && set->getTime() < t) set = set->next;
    return set;
}

int MidiEventList::findFirstIndexAfterTick(int t) const {
    int index = 0;
    for (MidiEventSet* set = head; set; set = set->next, ++index) {
        if (set->getTime() >= t) return index;
    }
    return -1;
}

int MidiEventList::getStartEventTick() const {
    int start = kEmptyStartTick;
    for (MidiEventSet* set = head; set; set = set->next) start = std::min(start, set->getTime());
    return start;
}

int MidiEventList::getEndEventTick() const {
    int end = 0;
    for (MidiEventSet* set = head; set; set = set->next) end = std::max(end, set->getTime());
    return end;
}

void MidiEventList::removeAllEventBeforeTick(int t) {
    while (head && head->getTime() < t) {
        MidiEventSet* next = head->next;
        delete head;
        head = next;
    }
    // The hints may have pointed at a destroyed note.
    invalidateHints();
}

void MidiEventList::removeAllEventBeforeTickAndAdjustBaseTime(int t) {
    removeAllEventBeforeTick(t);
    // For t = 5000 the shift is -3000, so a note at 5200 moves to 2200; its note-off moves
    // equally, which keeps the length.
    int shift = kNewBaseTime - t;
    for (MidiEventSet* set = head; set; set = set->next) {
        set->on->time += shift;
        if (set->off) set->off->time += shift;
    }
}

int MidiEventList::getEventNumberBeforeTick(int t) const {
    int n = 0;
    for (MidiEventSet* set = head; set && set->getTime() < t; set = set->next) ++n;
    return n;
}
