// Message records: setters, tests, lengths, values, comparison, sort order, text.
#include <gtest/gtest.h>

#include <functional>

#include "midi/MIDIBigMessage.h"
#include "midi/MIDITimedBigMessage.h"

using namespace tonwell;

namespace {

// Checks the message records on their own, without a file: what each setter leaves in the bytes,
// how values convert back, and how messages compare, sort and print. Plain messages hold only a
// few bytes, big messages add an owned system exclusive payload, and timed ones add a clock time.
// Most tests reuse one message through several setters, which works because a setter clears what
// was there before. The setter test is a table: each row's function is applied to a message with
// old contents, and the status, two data bytes and length are compared.
struct SetterCase {
    const char* name;                       // what is set
    std::function<void(MIDIMessage&)> set;  // the setter call
    int status, byte1, byte2, length;       // what it must leave
};

TEST(MIDIMessage, SettersLeaveStatusDataAndLength) {
    // Length counts the status byte for channel messages, but only the data bytes for the meta
    // rows: tempo gives 3 and data end 0. System exclusive gives -1, as it has no fixed length.
    // Bends are stored offset by 8192 and split into seven-bit halves, low first, so 0 becomes 0
    // and 64. Tempo puts its high byte first (0x07), while a meta value puts its low byte first
    // (0x34 of 0x1234).
    const SetterCase cases[] = {
        {"note on", [](MIDIMessage& m) { m.SetNoteOn(3, 60, 100); }, 0x93, 60, 100, 3},
        {"note off", [](MIDIMessage& m) { m.SetNoteOff(0, 61, 0); }, 0x80, 61, 0, 3},
        {"poly pressure", [](MIDIMessage& m) { m.SetPolyPressure(1, 62, 5); }, 0xA1, 62, 5, 3},
        {"control", [](MIDIMessage& m) { m.SetControlChange(15, 7, 90); }, 0xBF, 7, 90, 3},
        {"all notes off", [](MIDIMessage& m) { m.SetAllNotesOff(2); }, 0xB2, 123, 0, 3},
        {"local", [](MIDIMessage& m) { m.SetLocal(2, 127); }, 0xB2, 122, 127, 3},
        {"program 128", [](MIDIMessage& m) { m.SetProgramChange(9, 128); }, 0xC9, 128, 0, 2},
        {"channel pressure", [](MIDIMessage& m) { m.SetChannelPressure(4, 33); }, 0xD4, 33, 0, 2},
        {"bend centre", [](MIDIMessage& m) { m.SetPitchBend(0, short(0)); }, 0xE0, 0, 64, 3},
        {"bend low", [](MIDIMessage& m) { m.SetPitchBend(0, short(-8192)); }, 0xE0, 0, 0, 3},
        {"bend high", [](MIDIMessage& m) { m.SetPitchBend(0, short(8191)); }, 0xE0, 127, 127, 3},
        {"bend bytes", [](MIDIMessage& m) { m.SetPitchBend(5, 1, 2); }, 0xE5, 1, 2, 3},
        {"pan centre", [](MIDIMessage& m) { m.SetPan(0, 0.0); }, 0xB0, 10, 64, 3},
        {"pan right", [](MIDIMessage& m) { m.SetPan(0, 1.0); }, 0xB0, 10, 127, 3},
        {"pan left", [](MIDIMessage& m) { m.SetPan(0, -1.0); }, 0xB0, 10, 0, 3},
        {"mtc", [](MIDIMessage& m) { m.SetMTC(3, 5); }, 0xF1, 0x35, 0, 2},
        {"song position", [](MIDIMessage& m) { m.SetSongPosition(0x3FFF); }, 0xF2, 0x7F, 0x7F, 3},
        {"song select", [](MIDIMessage& m) { m.SetSongSelect(5); }, 0xF3, 5, 0, 2},
        {"tune request", [](MIDIMessage& m) { m.SetTuneRequest(); }, 0xF6, 0, 0, 1},
        {"sysex", [](MIDIMessage& m) { m.SetSysEx(); }, 0xF0, 0, 0, -1},
        {"tempo", [](MIDIMessage& m) { m.SetTempo(0x07A120); }, 0xFF, 0x51, 0x07, 3},
        {"meta value", [](MIDIMessage& m) { m.SetMetaEvent(0x20, 0x1234); }, 0xFF, 0x20, 0x34, 2},
        {"data end", [](MIDIMessage& m) { m.SetDataEnd(); }, 0xFF, 0x2F, 0, 0},
        {"beat marker", [](MIDIMessage& m) { m.SetBeatMarker(); }, 0, 0, 0, 0},
    };
    for (const SetterCase& c : cases) {
        MIDIMessage m;
        m.SetNoteOn(1, 99, 99);  // every setter starts from a cleared message
        // Rows that expect 0 in the second data byte, such as program 128, would show 99 if a
        // setter left the old bytes standing.
        c.set(m);
        EXPECT_EQ(m.GetStatus(), c.status) << c.name;
        EXPECT_EQ(m.GetByte1(), c.byte1) << c.name;
        EXPECT_EQ(m.GetByte2(), c.byte2) << c.name;
        EXPECT_EQ(m.GetLengthMSG(), c.length) << c.name;
    }
}

TEST(MIDIMessage, TestsTellMessagesApart) {
    MIDIMessage on, offByVelocity, ctrl, urt, text, marker, noop;
    on.SetNoteOn(0, 60, 1);
    offByVelocity.SetNoteOn(0, 60, 0);
    // Controller 124 counts as All Notes Off as well as a control change; the test is not limited
    // to 123.
    ctrl.SetControlChange(0, 124, 0);
    urt.SetSysEx();
    // The first byte after the status tells the kinds of system exclusive apart, and 0x7F marks
    // universal real time.
    urt.SetByte1(0x7F);
    text.SetText(META_TRACK_NAME);
    marker.SetBeatMarker();
    noop.SetNoOp();

    EXPECT_TRUE(on.IsNoteOn() && on.IsChannelMsg() && !on.IsSystemMessage());
    EXPECT_TRUE(offByVelocity.IsNoteOn());  // velocity 0 stays a note-on
    EXPECT_TRUE(ctrl.IsAllNotesOff() && ctrl.IsControlChange());
    EXPECT_TRUE(urt.IsSysExURT() && urt.IsSysExN() && urt.IsSystemMessage());
    EXPECT_TRUE(text.IsTextEvent() && text.IsMetaEvent() && !text.IsChannelMsg());
    EXPECT_TRUE(marker.IsBeatMarker() && !marker.IsChannelMsg() && !marker.IsMetaEvent());
    EXPECT_TRUE(noop.IsNoOp() && !noop.IsBeatMarker() && !noop.IsNoteOff());
}

TEST(MIDIMessage, TempoValues) {
    MIDIMessage m;
    m.SetTempo(500000);
    EXPECT_EQ(m.GetTempo(), 500000u);
    // The unit is 1/32 beat per minute: 60000000 / 500000 = 120, times 32 is 3840.
    EXPECT_EQ(m.GetTempo32(), 3840u);  // 120 beats per minute
    m.SetTempo(0);
    // A tempo of 0 would divide by zero, so it is treated as 1, giving 60000000 * 32.
    EXPECT_EQ(m.GetTempo32(), 1920000000u);  // taken as 1 us
    m.SetTempo32(3840);
    EXPECT_EQ(m.GetTempo(), 500000u);
    m.SetTempo32(0);  // no division by zero
    // Only the kind of message is pinned here; which tempo a rate of 0 turns into is left open.
    EXPECT_TRUE(m.IsTempo());
}

TEST(MIDIMessage, SignaturesAndSmallValues) {
    MIDIMessage m;
    m.SetTimeSig(6, 3, 36, 8);
    EXPECT_TRUE(m.IsTimeSig());
    EXPECT_EQ(m.GetTimeSigNumerator(), 6);
    EXPECT_EQ(m.GetTimeSigDenominator(), 8);
    EXPECT_EQ(m.GetTimeSigDenominatorPower(), 3);
    // Five and not the four of the file format, as the record answers for both the denominator, 8,
    // and its power, 3.
    EXPECT_EQ(m.GetMetaLength(), 5);
    m.SetTimeSig(4, 9);
    // 2 to the power 9 is 512, too large for a byte, and the denominator then reads as 0. Code
    // that divides by it has to allow for that.
    EXPECT_EQ(m.GetTimeSigDenominator(), 0);

    m.SetKeySig(-3, 1);
    EXPECT_TRUE(m.IsKeySig());
    EXPECT_EQ(m.GetKeySigSharpFlats(), -3);
    EXPECT_EQ(m.GetKeySigMajorMinor(), 1);

    m.SetMetaEvent(0x20, 0x1234);
    EXPECT_EQ(m.GetMetaValue(), 0x1234);

    for (short v : {-8192, -1, 0, 1, 8191}) {
        m.SetPitchBend(2, v);
        // The values around the centre check the carry between the halves: -1 is stored as 8191,
        // which is 63 * 128 + 127, and 0 as 64 * 128.
        EXPECT_EQ(m.GetBenderValue(), v);
    }
    m.SetControlChange(0, C_PAN, 127);
    EXPECT_DOUBLE_EQ(m.GetPan(), 1.0);
    m.SetControlChange(0, C_PAN, 0);
    EXPECT_DOUBLE_EQ(m.GetPan(), -1.0);
}

TEST(MIDIMessage, EqualityCoversOnlyTheBytesInUse) {
    MIDIMessage a, b;
    a.SetProgramChange(1, 5);
    b.SetProgramChange(1, 5);
    b.SetByte2(77);  // not part of a program change
    EXPECT_TRUE(a == b);
    b.SetByte1(6);
    EXPECT_FALSE(a == b);

    MIDIMessage metaA, metaB;
    metaA.SetMetaType(0x21);
    metaA.SetMetaData(0, 1);
    metaB = metaA;
    EXPECT_TRUE(metaA == metaB);
    // Writing index 1 extends the payload from one byte to two.
    metaB.SetMetaData(1, 0);  // a longer payload differs even when the new byte is 0
    EXPECT_FALSE(metaA == metaB);

    MIDITimedBigMessage ta(MIDITimedMessage(a, 10)), tb(MIDITimedMessage(a, 11));
    // The messages are the same and only the times differ, so time is part of equality for timed
    // messages.
    EXPECT_FALSE(ta == tb);
}

TEST(MIDIMessage, BigMessagesCopyTheirPayload) {
    MIDIBigMessage a;
    a.SetSysEx();
    MIDISystemExclusive e(4);
    for (unsigned char b : {1, 2, 3, 4, 5}) e.PutByte(b);  // the fifth does not fit
    EXPECT_EQ(e.GetLength(), 4);
    // The sum is 1 + 2 + 3 + 4; the dropped fifth byte must not be counted.
    EXPECT_EQ(e.GetChecksum(), 10);
    a.CopySysEx(&e);

    MIDIBigMessage b(a);
    ASSERT_NE(b.GetSysEx(), a.GetSysEx());
    EXPECT_TRUE(a == b);
    // Clearing the copy's payload would empty the original too if the two shared a buffer.
    b.GetSysEx()->Clear();
    EXPECT_EQ(a.GetSysEx()->GetLength(), 4);
    EXPECT_FALSE(a == b);
    MIDIBigMessage noPayload;
    noPayload.SetSysEx();
    // A message with a payload differs from one that has none, and the comparison has to cope with
    // the absent buffer.
    EXPECT_FALSE(a == noPayload);
}

TEST(MIDITimedMessage, CompareEventsOrdersNotesAndTimes) {
    MIDIMessage on, off, zeroOn, otherNote, noop;
    on.SetNoteOn(0, 60, 90);
    off.SetNoteOff(0, 60, 0);
    zeroOn.SetNoteOn(0, 60, 0);
    otherNote.SetNoteOn(0, 61, 90);
    noop.SetNoOp();
    struct Case {
        MIDIMessage a;
        MIDIClockTime ta;
        MIDIMessage b;
        MIDIClockTime tb;
        // The result names the argument that sorts later: 1 for the first, 2 for the second, 0 for
        // no preference. At equal times a note's end, including a note on with velocity 0, goes
        // before its start, so a repeated note is not cut off. A no-op sorts last whatever its
        // time: at 0 it still follows a note at 9.
        int expected;
    } cases[] = {
        {on, 10, off, 5, 1},   {on, 5, off, 10, 2},      {off, 5, on, 5, 2},  {on, 5, off, 5, 1},
        {zeroOn, 5, on, 5, 2}, {on, 5, otherNote, 5, 0}, {noop, 0, on, 9, 1}, {on, 9, noop, 0, 2},
        {noop, 0, noop, 0, 0}, {on, 5, on, 5, 0},
    };
    for (const Case& c : cases) {
        const MIDITimedMessage a(c.a, c.ta), b(c.b, c.tb);
        EXPECT_EQ(MIDITimedMessage::CompareEvents(a, b), c.expected);
        // The big message has its own comparison and must give the same order as the plain one.
        EXPECT_EQ(MIDITimedBigMessage::CompareEvents(MIDITimedBigMessage(a), MIDITimedBigMessage(b)),
                  c.expected);
    }
}

TEST(MIDIMessage, MsgToTextDescribesEachKind) {
    char text[MIDIMessage::kTextSize];
    MIDIMessage m;
    m.SetNoteOn(0, 60, 0);
    // Text shows channels from 1, so channel 0 prints as 1. The trailing spaces belong to the
    // expected text. Each call overwrites the same buffer, so a result must be checked before the
    // next call.
    EXPECT_STREQ(m.MsgToText(text), "Ch  1  NOTE ON     Note  60  Vel    0    (Note Off)  ");
    m.SetAllNotesOff(2);
    EXPECT_STREQ(m.MsgToText(text), "Ch  3  All Notes Off  Type 123  Mode   0 ");
    m.SetPitchBend(15, short(-100));
    EXPECT_STREQ(m.MsgToText(text), "Ch 16  BENDER      Val  -100  ");
    m.SetTempo(0x07A120);
    EXPECT_STREQ(m.MsgToText(text), "SYSTEM MSG   META-EVENT  Type 51  Data 07  A1  20  ");
    m.SetTuneRequest();
    EXPECT_STREQ(m.MsgToText(text), "SYSTEM MSG   TUNE REQ    ");
    m.SetBeatMarker();
    EXPECT_STREQ(m.MsgToText(text), "SERVICE  BEAT MARKER");
}

}  // namespace
