// The event manager: melody apart from accompaniment, chords and ranges, the prelude cut, length rules.
#include <gtest/gtest.h>

#include <vector>

#include "MidiEventMan.h"
#include "NoteEvents.h"

namespace {

class EventManTest : public ::testing::Test {
protected:
    MidiEventMan man;

    // Inserts a note-on and, for a positive length, its note-off.
    void note(int time, int noteNumber, int role, int channel = 0, int length = 0) {
        // The note-off below carries the same role as the note-on, so that it reaches the list
        // that holds its note. A length of 0 or less leaves the note open.
        man.insertEvent(enginetest::noteEvent(MidiEvent::NoteOn, time, noteNumber, channel, role));
        if (length > 0)
            man.insertEvent(
                enginetest::noteEvent(MidiEvent::NoteOff, time + length, noteNumber, channel, role));
    }

    // (time, note) of each set of list.
    static std::vector<std::pair<int, int>> notesOf(const MidiEventList* list) {
        std::vector<std::pair<int, int>> out;
        // Accepts null, which the manager returns when no note matches, and gives an empty result
        // for it.
        for (MidiEventSet* s = list ? list->getHead() : nullptr; s; s = s->next)
            out.emplace_back(s->getTime(), s->on->note);
        return out;
    }

    // The duration of each set of list.
    static std::vector<int> durationsOf(const MidiEventList* list) {
        std::vector<int> out;
        for (MidiEventSet* s = list->getHead(); s; s = s->next) out.push_back(s->on->duration);
        return out;
    }
};

using Notes = std::vector<std::pair<int, int>>;

TEST_F(EventManTest, RolesChooseTheListAndTheMelodyRange) {
    // Before any melody note the range is inverted, minimum 200 and maximum 0. MIDI notes run from
    // 0 to 127, so the first one replaces both.
    EXPECT_EQ(man.getMinMelodyNote(), 200);
    EXPECT_EQ(man.getMaxMelodyNote(), 0);
    note(100, 40, NoteRoleAccompaniment);
    note(300, 72, NoteRoleMelody, 0, 100);
    note(350, 55, NoteRoleTrackMelody);
    note(400, 30, NoteRoleOtherTrack);
    note(500, 35, NoteRoleDrumMelody);
    // Only two of the five roles lead to the melody list. NoteRoleDrumMelody goes to the
    // accompaniment, which the drum mode length rules rely on.
    EXPECT_EQ(notesOf(man.getMelodyList()), (Notes{{300, 72}, {350, 55}}));
    EXPECT_EQ(notesOf(man.getAccompanimentList()), (Notes{{100, 40}, {400, 30}, {500, 35}}));
    // Only the melody list counts for the range: 30, 35 and 40 are lower than 55 but belong to the
    // accompaniment.
    EXPECT_EQ(man.getMinMelodyNote(), 55);
    EXPECT_EQ(man.getMaxMelodyNote(), 72);
    EXPECT_EQ(man.getFirstMelodyTime(), 300);
    EXPECT_EQ(man.length(), 5);

    // An unmatched note-off is dropped but still ends the song.
    EXPECT_EQ(man.insertEvent(enginetest::noteEvent(MidiEvent::NoteOff, 9000, 99)), 1);
    EXPECT_EQ(man.length(), 5);
    EXPECT_EQ(man.getLastEventTime(), 9000);

    man.removeAllEvent();
    EXPECT_EQ(man.length(), 0);
    EXPECT_EQ(man.getMinMelodyNote(), 200);
    // Clearing resets the note range and the first melody time, but the last event time survives
    // it.
    EXPECT_EQ(man.getLastEventTime(), 9000);
    note(700, 60, NoteRoleMelody);
    EXPECT_EQ(man.getFirstMelodyTime(), 700);
}

TEST_F(EventManTest, ChordsAreTheNotesWithin24MsOfTheFirst) {
    note(1000, 48, NoteRoleAccompaniment);
    note(1020, 72, NoteRoleMelody);
    note(1024, 52, NoteRoleAccompaniment);
    note(1025, 55, NoteRoleAccompaniment);
    note(2000, 74, NoteRoleMelody);

    // The first note at or after 900 is the one at 1000, which opens a window up to and including
    // 1024. The note at 1025 is out by a millisecond. Both lists are searched, and the melody note
    // comes first in the result although it starts later.
    auto chord = man.getPlayingMidiEventListByTime(900);
    ASSERT_TRUE(chord);
    EXPECT_EQ(notesOf(chord.get()), (Notes{{1020, 72}, {1000, 48}, {1024, 52}}));
    EXPECT_EQ(chord->getEndEventTick(), 1024);
    // A note exactly at the asked time can open the chord. Its window holds nothing else, as the
    // next note is at 2000.
    EXPECT_EQ(notesOf(man.getPlayingMidiEventListByTime(1025).get()), (Notes{{1025, 55}}));
    EXPECT_EQ(notesOf(man.getPlayingMidiEventListByTime(1026).get()), (Notes{{2000, 74}}));
    // With no note left the result is null and not an empty list, so callers have to check it.
    EXPECT_EQ(man.getPlayingMidiEventListByTime(2001), nullptr);

    // The chord is a copy: changing it leaves the song alone.
    chord->getHead()->on->note = 1;
    EXPECT_EQ(man.getMelodyList()->getHead()->on->note, 72);
}

TEST_F(EventManTest, RangesAndMelodyQueries) {
    note(100, 40, NoteRoleAccompaniment);
    note(200, 60, NoteRoleMelody);
    note(300, 41, NoteRoleAccompaniment);
    note(400, 62, NoteRoleMelody);
    // The second number works as a length, not as an end time: 150 plus 250 reaches to 400, which
    // takes in the notes at 200 and 300 but not the one at 400 itself.
    EXPECT_EQ(notesOf(man.getMidiEventListByTime(150, 250).get()), (Notes{{200, 60}, {300, 41}}));
    EXPECT_EQ(notesOf(man.getMidiEventListByTime(0, 1000).get()),
              (Notes{{200, 60}, {400, 62}, {100, 40}, {300, 41}}));
    // A length of 0 covers nothing, and nothing starts from 500 on; both give null.
    EXPECT_EQ(man.getMidiEventListByTime(0, 0), nullptr);
    EXPECT_EQ(man.getMidiEventListByTime(500, 3000), nullptr);
    EXPECT_EQ(man.findNextMelodyEventTime(201), 400);
    // 0 stands for no further melody note, so it cannot be read as a time.
    EXPECT_EQ(man.findNextMelodyEventTime(401), 0);
    EXPECT_EQ(man.getMelodyNumBeforeTime(400), 1);

    man.setLastMelodyNoteDuration(0);
    EXPECT_EQ(man.getMelodyList()->getEventSet(1)->on->duration, 0);
    man.setLastMelodyNoteDuration(750);  // no note-off yet: only the length
    EXPECT_EQ(man.getMelodyList()->getEventSet(1)->on->duration, 750);
    man.insertEvent(enginetest::noteEvent(MidiEvent::NoteOff, 450, 62, 0, NoteRoleMelody));
    // Once a note-off exists it moves along with the length: 400 plus 900 is 1300, in place of the
    // 450 it came with.
    man.setLastMelodyNoteDuration(900);
    EXPECT_EQ(man.getMelodyList()->getEventSet(1)->off->time, 1300);
}

TEST_F(EventManTest, EmptyMelody) {
    note(100, 40, NoteRoleAccompaniment);
    EXPECT_EQ(man.getMelodyList()->getStartEventTick(), 10000000);
    EXPECT_EQ(man.findNextMelodyEventTime(0), 0);
    EXPECT_FALSE(man.getMelodyList()->isIncludeMelody());
    // The chord search has to work from the accompaniment alone when the melody is empty.
    EXPECT_EQ(notesOf(man.getPlayingMidiEventListByTime(0).get()), (Notes{{100, 40}}));
}

TEST_F(EventManTest, SkippingThePreludeMovesTheFirstMelodyNoteTo2000Ms) {
    note(1000, 40, NoteRoleAccompaniment, 0, 500);
    note(5200, 60, NoteRoleMelody, 0, 300);
    note(5300, 43, NoteRoleAccompaniment);
    note(8000, 62, NoteRoleMelody, 0, 1000);
    // The melody note at 5200 goes to 2000, a shift of 3200 for both lists. So 8000 becomes 4800,
    // 5300 becomes 2100 and the note-off at 5500 becomes 2300. The accompaniment note at 1000 lies
    // before the melody and is removed.
    man.skipPrelude();
    EXPECT_EQ(notesOf(man.getMelodyList()), (Notes{{2000, 60}, {4800, 62}}));
    EXPECT_EQ(notesOf(man.getAccompanimentList()), (Notes{{2100, 43}}));
    EXPECT_EQ(man.getMelodyList()->getHead()->off->time, 2300);
    EXPECT_EQ(man.getLastEventTime(), 9000 - 5200);
    EXPECT_EQ(man.getFirstMelodyTime(), 2000);
}

TEST_F(EventManTest, MelodyLengthsFromGapsOrFromTheFile) {
    note(0, 60, NoteRoleMelody, 0, 100);
    note(20, 64, NoteRoleMelody, 0, 0);  // same chord as the first
    note(400, 62, NoteRoleMelody, 0, -1);
    note(1000, 65, NoteRoleMelody, 0, 250);
    man.adjustMelodyNoteLengthByFlute(true, 0, false);
    // Each length runs to the next melody note more than 24 ms later. The note at 0 skips its
    // chord partner at 20 and reaches 400, the partner itself gets 400 - 20 = 380, then comes 1000
    // - 400 = 600. The last note has no successor and gets 3000.
    EXPECT_EQ(durationsOf(man.getMelodyList()), (std::vector<int>{400, 380, 600, 3000}));
    man.adjustMelodyNoteLengthByFlute(false, 0, false);
    // With false the lengths come from the note-offs, and the two notes left open get 500. The
    // lengths of the first call are replaced, not kept.
    EXPECT_EQ(durationsOf(man.getMelodyList()), (std::vector<int>{100, 500, 500, 250}));
}

TEST_F(EventManTest, DrumModeLengthsFollowTheMelodyChannels) {
    // MelodyCode 302: melody channels 2 and 3; the notes sit in the accompaniment list in drum mode.
    note(0, 60, NoteRoleDrumMelody, 2);
    note(10, 40, NoteRoleAccompaniment, 5);
    note(20, 64, NoteRoleDrumMelody, 3);  // within 24 ms of the first: stays 0
    note(500, 62, NoteRoleDrumMelody, 3);
    note(600, 41, NoteRoleAccompaniment, 5);
    note(900, 67, NoteRoleDrumMelody, 2);
    man.adjustMelodyNoteLengthByFlute(true, 302, true);
    // Only notes on channels 2 and 3 get a length, measured to the next such note outside their
    // chord: 0 to 500, then 500 to 900, which passes over the channel 5 note at 600. Unlike in the
    // melody list, a chord partner stays at 0. The last note gets 3000.
    EXPECT_EQ(durationsOf(man.getAccompanimentList()), (std::vector<int>{500, 0, 0, 400, 0, 3000}));

    MidiEventMan lonely;
    lonely.insertEvent(enginetest::noteEvent(MidiEvent::NoteOn, 0, 60, 2, NoteRoleDrumMelody));
    lonely.adjustMelodyNoteLengthByFlute(true, 2, true);
    // A single melody note has no gap to measure, and in drum mode it stays at 0 instead of
    // getting the 3000 of a last note.
    EXPECT_EQ(lonely.getAccompanimentList()->getHead()->on->duration, 0);
}

}  // namespace
