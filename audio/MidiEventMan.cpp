// A song's notes as two lists, melody and accompaniment, with the player's time queries over them.
#include "MidiEventMan.h"

#include <algorithm>

namespace {

constexpr int kChordSpanMs = 24;       // notes starting this close to a chord's first note belong to it
constexpr int kLastNoteMs = 3000;      // length of a melody note with no later one
constexpr int kUnknownLengthMs = 500;  // length of a melody note whose file length is not positive
constexpr int kPreludeBaseMs = 2000;   // where the first melody note lands when the prelude is cut

bool isMelodyRole(int role) {
    return role == NoteRoleMelody || role == NoteRoleTrackMelody;
}

// Appends clones of the notes from `from` on while they start at most kChordSpanMs after chordTime.
void cloneChord(const MidiEventSet* from, int chordTime, MidiEventList& out) {
    for (const MidiEventSet* set = from; set && set->getTime() - chordTime <= kChordSpanMs; set = set->next) {
        out.insertEventSet(set->clone());
    }
}

// Appends clones of the notes of list starting in [from, end).
void cloneRange(const MidiEventList& list, long from, long end, MidiEventList& out) {
    for (const MidiEventSet* set = list.findFirstSetAfterTick(int(from)); set && set->getTime() < end;
         set = set->next) {
        out.insertEventSet(set->clone());
    }
}

// The list, or null when it holds nothing.
std::unique_ptr<MidiEventList> unlessEmpty(std::unique_ptr<MidiEventList> list) {
    return list->getHead() ? std::move(list) : nullptr;
}

}  // namespace

MidiEventMan::MidiEventMan()
    : melodyList(std::make_unique<MidiEventList>()), accompanimentList(std::make_unique<MidiEventList>()) {}

MidiEventList& MidiEventMan::listFor(int role) const {
    return isMelodyRole(role) ? *melodyList : *accompanimentList;
}

int MidiEventMan::insertEvent(MidiEvent* event) {
    if (!event) return 0;
    lastEventTime = event->time;
    if (isMelodyRole(event->role)) {
        updateMaxMinMelodyNote(event->note);
        if (!firstMelodySeen) {
            firstMelodyTime = event->time;
            firstMelodySeen = true;
        }
    }
    return listFor(event->role).insertEvent(event);
}

int MidiEventMan::insertEventSet(MidiEventSet* set) {
    return set ? listFor(set->on->role).insertEventSet(set) : 0;
}

int MidiEventMan::deleteEventSet(MidiEventSet* set) {
    return set ? listFor(set->on->role).deleteEventSet(set) : 0;
}

void MidiEventMan::updateMaxMinMelodyNote(int note) {
    minMelodyNote = std::min(minMelodyNote, note);
    maxMelodyNote = std::max(maxMelodyNote, note);
}

void MidiEventMan::removeAllEvent() {
    melodyList->removeAllEvent();
    accompanimentList->removeAllEvent();
    minMelodyNote = 200;
    maxMelodyNote = 0;
    firstMelodyTime = 0;
    firstMelodySeen = false;
}

void MidiEventMan::removeAllEventBeforeTime(int t) {
    melodyList->removeAllEventBeforeTickAndAdjustBaseTime(t);
    accompanimentList->removeAllEventBeforeTickAndAdjustBaseTime(t);
}

int MidiEventMan::length() const {
    return melodyList->length() + accompanimentList->length();
}

std::unique_ptr<MidiEventList> MidiEventMan::getPlayingMidiEventListByTime(int t) const {
    const MidiEventSet* melody = melodyList->findFirstSetAfterTick(t);
    const MidiEventSet* accompaniment = accompanimentList->findFirstSetAfterTick(t);
    int chordTime = 0;
    if (melody && accompaniment) {
        chordTime = std::min(melody->getTime(), accompaniment->getTime());
    } else if (melody || accompaniment) {
        chordTime = (melody ? melody : accompaniment)->getTime();
    }
    auto chord = std::make_unique<MidiEventList>();
    cloneChord(melody, chordTime, *chord);
    cloneChord(accompaniment, chordTime, *chord);
    return unlessEmpty(std::move(chord));
}

std::unique_ptr<MidiEventList> MidiEventMan::getMidiEventListByTime(long from, long span) const {
    if (span <= 0) return nullptr;
    auto notes = std::make_unique<MidiEventList>();
    cloneRange(*melodyList, from, from + span, *notes);
    cloneRange(*accompanimentList, from, from + span, *notes);
    return unlessEmpty(std::move(notes));
}

void MidiEventMan::buildTimeIndexes() const {
    melodyList->buildTimeIndex();
    accompanimentList->buildTimeIndex();
}

int MidiEventMan::findNextMelodyEventTime(int t) const {
    const MidiEventSet* set = melodyList->findFirstSetAfterTick(t);
    return set ? set->getTime() : 0;
}

int MidiEventMan::getMelodyNumBeforeTime(int t) const {
    return melodyList->getEventNumberBeforeTick(t);
}

void MidiEventMan::setLastMelodyNoteDuration(int d) {
    MidiEventSet* last = melodyList->getHead();
    if (d <= 0 || !last) return;
    while (last->next) last = last->next;
    last->on->duration = d;
    if (last->off) last->off->time = last->on->time + d;
}

void MidiEventMan::skipPrelude() {
    removeAllEventBeforeTime(firstMelodyTime);
    lastEventTime -= firstMelodyTime;
    // The first melody note now starts at the new base; later queries of it must say so.
    if (firstMelodySeen) firstMelodyTime = kPreludeBaseMs;
}

void MidiEventMan::adjustMelodyNoteLengthByFlute(bool lengthsFromGaps, int melodyCode, bool drumMode) {
    if (drumMode) {
        setDrumModeLengths(melodyCode);
    } else if (lengthsFromGaps) {
        setLengthsFromGaps();
    } else {
        setLengthsFromFile();
    }
}

void MidiEventMan::setLengthsFromGaps() {
    MidiEventSet* later = melodyList->getHead();
    for (MidiEventSet* set = melodyList->getHead(); set; set = set->next) {
        while (later && later->getTime() - set->getTime() <= kChordSpanMs) later = later->next;
        set->on->duration = later ? later->getTime() - set->getTime() : kLastNoteMs;
    }
}

void MidiEventMan::setLengthsFromFile() {
    for (MidiEventSet* set = melodyList->getHead(); set; set = set->next) {
        int played = set->off ? set->off->time - set->on->time : 0;
        set->on->duration = played > 0 ? played : kUnknownLengthMs;
    }
}

void MidiEventMan::setDrumModeLengths(int melodyCode) {
    // In drum mode the melody channels' notes sit in the accompaniment list.
    int first = melodyCode % 100;
    int second = melodyCode > 100 ? melodyCode % 10000 / 100 % 100 : 0;
    auto isMelodyChannel = [&](const MidiEventSet* set) {
        return set->on->channel == first || (second != 0 && set->on->channel == second);
    };
    MidiEventSet* current = accompanimentList->getHead();
    while (current && !isMelodyChannel(current)) current = current->next;
    if (!current) return;
    bool followed = false;
    for (MidiEventSet* set = current->next; set; set = set->next) {
        if (!isMelodyChannel(set)) continue;
        followed = true;
        if (set->getTime() - current->getTime() > kChordSpanMs) {
            current->on->duration = set->getTime() - current->getTime();
            current = set;
        }
    }
    if (followed) current->on->duration = kLastNoteMs;
}
