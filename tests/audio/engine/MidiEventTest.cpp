// Note events and note pairs: copies, beat roles and the sounding length rules.
#include <gtest/gtest.h>

#include "MidiEventSet.h"
#include "NoteEvents.h"

namespace {

using enginetest::noteEvent;

TEST(MidiEvent, CloneCopiesEveryFieldAndCloneToEventKeepsTheTargetsType) {
    MidiEvent source(MidiEvent::NoteOff);
    static const char word[] = "a";
    source.time = 1234;
    source.note = 64;
    source.velocity = 99;
    source.channel = 3;
    source.role = NoteRoleTrackMelody;
    source.program = 40;
    source.volume = 90;
    source.duration = 480;
    source.lyricWord = word;
    source.drumWeight = 7;
    source.flag = 5;

    MidiEvent* copy = source.clone();
    EXPECT_EQ(copy->referenceCount(), 1u);
    EXPECT_EQ(copy->getType(), MidiEvent::NoteOff);
    MidiEvent beat(MidiEvent::Beat);
    source.cloneToEvent(&beat);
    source.cloneToEvent(nullptr);
    for (const MidiEvent* e : {static_cast<const MidiEvent*>(copy), static_cast<const MidiEvent*>(&beat)}) {
        EXPECT_EQ(e->time, 1234);
        EXPECT_EQ(e->note, 64);
        EXPECT_EQ(e->velocity, 99);
        EXPECT_EQ(e->channel, 3);
        EXPECT_EQ(e->role, NoteRoleTrackMelody);
        EXPECT_EQ(e->program, 40);
        EXPECT_EQ(e->volume, 90);
        EXPECT_EQ(e->duration, 480);
        EXPECT_EQ(e->lyricWord, word);
        EXPECT_EQ(e->drumWeight, 7);
        EXPECT_EQ(e->flag, 5);
    }
    EXPECT_EQ(beat.getType(), MidiEvent::Beat);
    copy->release();
}

TEST(MidiEvent, MelodyLookAndBeatRoles) {
    struct Case {
        int channel, note, role;
        int roleAfterCheck;
    } cases[] = {
        {9, 39, NoteRoleMelody, NoteRoleOtherTrack},  // not a beat note
        {9, 38, NoteRoleMelody, NoteRoleMelody},      // snare: a beat
        {9, 52, NoteRoleMelody, NoteRoleMelody},      // last entry of the table
        {0, 39, NoteRoleMelody, NoteRoleMelody},      // only the drum channel is checked
    };
    for (const Case& c : cases) {
        MidiEvent e(MidiEvent::NoteOn);
        e.channel = c.channel;
        e.note = c.note;
        e.role = c.role;
        e.checkIfBeatble();
        EXPECT_EQ(e.role, c.roleAfterCheck) << c.channel << "/" << c.note;
    }
    bool melodyLook[] = {false, true, false, true, false};
    for (int role = 0; role <= 4; ++role) {
        MidiEvent e(MidiEvent::NoteOn);
        e.role = role;
        EXPECT_EQ(e.isMelodyEvent(), melodyLook[role]) << role;
    }
}

TEST(MidiEventSet, DurationRules) {
    struct Case {
        int playedMs;  // note-off after note-on; -1 for no note-off
        int duration;  // the note-on's duration
        int channel;
        bool sampled;
        int expected;
    } cases[] = {
        {300, 0, 0, true, 500},                               // short sampled notes last 500 ms
        {2500, 3000, 0, true, 2500},                          // played length above 2000 ms wins
        {1500, 3000, 0, true, 2000},                          // else 2000 when the written length is longer
        {1500, 1800, 0, true, 1800},                          // both short: the written length
        {3000, 2500, 0, true, 2500},                          // played longer than written
        {-1, 0, 9, true, 360},                                // a drum note without note-off
        {-1, 0, 0, false, 360},      {700, 0, 9, true, 700},  // drums take the played length
        {400, 5000, 0, false, 400},
    };
    for (const Case& c : cases) {
        MidiEventSet set(
            noteEvent(MidiEvent::NoteOn, 1000, 60, c.channel, NoteRoleAccompaniment, c.duration));
        if (c.playedMs >= 0) set.off = noteEvent(MidiEvent::NoteOff, 1000 + c.playedMs, 60, c.channel);
        EXPECT_EQ(set.getDuration(c.sampled), c.expected) << c.playedMs << "/" << c.duration;
    }
}

TEST(MidiEventSet, CloneIsDeepAndUnlinked) {
    MidiEventSet open(noteEvent(MidiEvent::NoteOn, 10));
    MidiEventSet closed(noteEvent(MidiEvent::NoteOn, 20));
    closed.off = noteEvent(MidiEvent::NoteOff, 30);
    closed.next = &open;

    MidiEventSet* a = open.clone();
    MidiEventSet* b = closed.clone();
    EXPECT_EQ(a->off, nullptr);
    EXPECT_NE(b->on, closed.on);
    EXPECT_NE(b->off, closed.off);
    EXPECT_EQ(b->off->time, 30);
    EXPECT_EQ(b->next, nullptr);
    b->on->time = 99;
    EXPECT_EQ(closed.on->time, 20);
    delete a;
    delete b;
}

}  // namespace
