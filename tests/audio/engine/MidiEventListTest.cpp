// The note list: pairing note-offs with their note-ons, deleting, cutting and the time queries.
#include <gtest/gtest.h>

#include <vector>

#include "MidiEventList.h"
#include "NoteEvents.h"

namespace {

using enginetest::noteEvent;

// Start times of the list's notes, and each one's note-off time (-1 when open).
std::vector<std::pair<int, int>> notesOf(const MidiEventList& list) {
    std::vector<std::pair<int, int>> out;
    // Walks the links from the head, so the result is in list order and a broken link would show
    // as missing notes.
    for (MidiEventSet* s = list.getHead(); s; s = s->next)
        out.emplace_back(s->getTime(), s->off ? s->off->time : -1);
    return out;
}

using Notes = std::vector<std::pair<int, int>>;

// Two notes 60 overlap here. The note-off at 30 closes the one begun at 0, and the note-off at 50
// the one begun at 10: first in, first out. A note-off that finds no partner is dropped but still
// returns 1.
TEST(MidiEventList, NoteOffsCloseTheFirstOpenNoteOfTheirChannelAndNote) {
    MidiEventList list;
    EXPECT_EQ(list.insertEvent(noteEvent(MidiEvent::NoteOn, 0, 60)), 1);
    EXPECT_EQ(list.insertEvent(noteEvent(MidiEvent::NoteOn, 10, 60)), 1);
    EXPECT_EQ(list.insertEvent(noteEvent(MidiEvent::NoteOn, 20, 62, 1)), 1);
    EXPECT_EQ(list.insertEvent(noteEvent(MidiEvent::NoteOff, 30, 60)), 1);
    EXPECT_EQ(list.insertEvent(noteEvent(MidiEvent::NoteOff, 40, 62, 0)), 1);  // other channel: dropped
    EXPECT_EQ(list.insertEvent(noteEvent(MidiEvent::NoteOff, 50, 60)), 1);
    EXPECT_EQ(list.insertEvent(noteEvent(MidiEvent::NoteOff, 60, 62, 1)), 1);
    EXPECT_EQ(notesOf(list), (Notes{{0, 30}, {10, 50}, {20, 60}}));
    EXPECT_EQ(list.insertEvent(noteEvent(MidiEvent::NoteOff, 70, 60)), 1);  // nothing open: dropped
    EXPECT_EQ(notesOf(list), (Notes{{0, 30}, {10, 50}, {20, 60}}));

    MidiEvent beat(MidiEvent::Beat);
    // 0 is kept for input the list does not take: an event that is neither note-on nor note-off,
    // or null.
    EXPECT_EQ(list.insertEvent(&beat), 0);
    EXPECT_EQ(list.insertEvent(nullptr), 0);
    EXPECT_EQ(list.length(), 3);
}

TEST(MidiEventList, PairingStaysRightAcrossDeletesAndCuts) {
    // The search hints must never point at a destroyed note.
    MidiEventList list;
    // Notes 60 to 65 at 0, 100 and so on up to 500, all open.
    for (int i = 0; i < 6; ++i) list.insertEvent(noteEvent(MidiEvent::NoteOn, i * 100, 60 + i));
    list.insertEvent(noteEvent(MidiEvent::NoteOff, 650, 60));
    list.insertEvent(noteEvent(MidiEvent::NoteOff, 660, 61));
    // Index 2 is note 62 at 200. Its neighbours must be linked to each other, and the later
    // note-offs must still find their notes.
    EXPECT_EQ(list.deleteEventSet(list.getEventSet(2)), 1);
    list.insertEvent(noteEvent(MidiEvent::NoteOff, 670, 63));
    // Drops the notes at 0 and 100, the head included. The times that remain are not moved, so 300
    // stays 300.
    list.removeAllEventBeforeTick(150);
    list.insertEvent(noteEvent(MidiEvent::NoteOff, 680, 64));
    list.insertEvent(noteEvent(MidiEvent::NoteOn, 700, 70));
    list.insertEvent(noteEvent(MidiEvent::NoteOff, 710, 70));
    // Note 65 at 500 never got a note-off, so it stays open.
    EXPECT_EQ(notesOf(list), (Notes{{300, 670}, {400, 680}, {500, -1}, {700, 710}}));

    // A set that was never in the list is refused: 0 comes back and nothing changes.
    MidiEventSet stranger(noteEvent(MidiEvent::NoteOn, 0));
    EXPECT_EQ(list.deleteEventSet(&stranger), 0);
    EXPECT_EQ(list.deleteEventSet(nullptr), 0);
    list.removeAllEvent();
    EXPECT_EQ(list.length(), 0);
    // After clearing, the list must accept notes again as if new.
    list.insertEvent(noteEvent(MidiEvent::NoteOn, 5));
    EXPECT_EQ(notesOf(list), (Notes{{5, -1}}));
}

TEST(MidiEventList, TimeQueries) {
    MidiEventList list;
    int times[] = {100, 200, 200, 350};
    for (int t : times) list.insertEvent(noteEvent(MidiEvent::NoteOn, t));
    EXPECT_EQ(list.getStartEventTick(), 100);
    EXPECT_EQ(list.getEndEventTick(), 350);
    // Despite the name, a note exactly at the given time counts: both 150 and 200 find index 1,
    // the first of the two notes at 200. Past the last note the answer is -1.
    EXPECT_EQ(list.findFirstIndexAfterTick(150), 1);
    EXPECT_EQ(list.findFirstIndexAfterTick(200), 1);
    EXPECT_EQ(list.findFirstIndexAfterTick(351), -1);
    EXPECT_EQ(list.findFirstSetAfterTick(201), list.getEventSet(3));
    // This count is strict: only the note at 100 lies before 200, and the two at 200 are left out.
    EXPECT_EQ(list.getEventNumberBeforeTick(200), 1);
    EXPECT_EQ(list.getEventNumberBeforeTick(1000), 4);
    EXPECT_EQ(list.getEventSet(4), nullptr);
    EXPECT_EQ(list.getEventSet(-1), nullptr);
    EXPECT_FALSE(list.isIncludeMelody());
    list.insertEvent(noteEvent(MidiEvent::NoteOn, 400, 60, 0, NoteRoleTrackMelody));
    EXPECT_TRUE(list.isIncludeMelody());

    MidiEventList empty;
    // An empty list starts at a very late time and ends at 0, so a caller looking for the earliest
    // start can compare without a special case.
    EXPECT_EQ(empty.getStartEventTick(), 10000000);
    EXPECT_EQ(empty.getEndEventTick(), 0);
    EXPECT_EQ(empty.findFirstIndexAfterTick(0), -1);
}

TEST(MidiEventList, CuttingBeforeATimeMovesItTo2000Ms) {
    MidiEventList list;
    for (int t : {1000, 5000, 5200}) list.insertEvent(noteEvent(MidiEvent::NoteOn, t, t / 100));
    list.insertEvent(noteEvent(MidiEvent::NoteOff, 5300, 50));
    // The first note kept moves from 5000 to 2000, so everything shifts by 3000: 5200 becomes 2200
    // and the note-off at 5300 becomes 2300. The note at 1000 is removed.
    list.removeAllEventBeforeTickAndAdjustBaseTime(5000);
    EXPECT_EQ(notesOf(list), (Notes{{2000, 2300}, {2200, -1}}));
}

}  // namespace
