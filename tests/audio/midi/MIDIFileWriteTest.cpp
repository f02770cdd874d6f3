// The writer: exact bytes, running status, delta times, buffer limits, failures, and the read-write round
// trip.
#include <gtest/gtest.h>

#include "MidiTestSupport.h"
#include "midi/MIDIFileWrite.h"

using namespace tonwell;
using namespace miditest;

namespace {

// The event bytes of a one-track file: what follows the track header.
Bytes TrackBytes(const Bytes& file) {
    // The first 22 bytes are the 14-byte file header and the 8-byte track chunk header. A failed
    // write gives an empty file, and the size check turns that into empty event bytes instead of
    // an iterator past the end.
    return file.size() > 22 ? Bytes(file.begin() + 22, file.end()) : Bytes{};
}

// The caller owns the returned multitrack and wraps it in a unique_ptr. Events go in exactly as
// listed, without sorting, which lets a test build a track that is out of time order.
MIDIMultiTrack* OneTrack(std::initializer_list<MIDITimedBigMessage> events, int division = 96) {
    auto* mt = new MIDIMultiTrack(1);
    mt->SetClksPerBeat(division);
    for (const MIDITimedBigMessage& e : events) mt->GetTrack(0)->PutEvent(e);
    return mt;
}

TEST(MIDIFileWrite, NotesEncodeAsTheFileFormatSays) {
    std::unique_ptr<MIDIMultiTrack> mt(
        OneTrack({At(0, NoteOn(2, 0x3C, 0x64)), At(300, NoteOff(2, 0x3C, 0x64))}));
    // The track length 13 is 4 bytes for the note on, 5 for the note off and 4 for the end of
    // track that the writer adds. The note off needs one byte more because its delta, 300 = 2 *
    // 128 + 44, takes two: 82 2C. The 82 after it is the status.
    const Bytes expected = {'M',  'T',  'h',  'd',  0,    0,    0,    6,    0,    0,    0,    1,
                            0,    96,   'M',  'T',  'r',  'k',  0,    0,    0,    13,   0x00, 0x92,
                            0x3C, 0x64, 0x82, 0x2C, 0x82, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00};
    EXPECT_EQ(Write(*mt, 1), expected);
}

TEST(MIDIFileWrite, RunningStatusAndWhatBreaksIt) {
    MIDIMessage text, program;
    text.SetMetaEvent(0x21, 0, 0);
    // Program 128 is the byte 0x80. Without a status in front, a reader would take it for a status
    // byte itself, so the second identical program change cannot share the first one's.
    program.SetProgramChange(9, 128);
    std::unique_ptr<MIDIMultiTrack> mt(OneTrack({
        At(0, NoteOn(0, 60, 1)), At(0, NoteOn(0, 61, 1)),  // shared status
        At(0, text), At(0, NoteOn(0, 62, 1)),              // a meta event ends running status
        At(0, program), At(0, program),                    // a data byte with bit 7 needs its status
    }));
    // The second note is only delta, 61, 1. After the meta event 0x90 is written again although
    // the channel has not changed, and 0xC9 stands before both program changes.
    const Bytes expected = {0x00, 0x90, 60, 1,    0x00, 61,   1,    0x00, 0xFF, 0x21, 0x02, 0,    0,   0x00,
                            0x90, 62,   1,  0x00, 0xC9, 0x80, 0x00, 0xC9, 0x80, 0x00, 0xFF, 0x2F, 0x00};
    EXPECT_EQ(TrackBytes(Write(*mt, 1)), expected);
}

TEST(MIDIFileWrite, VariableNumbers) {
    const struct {
        uint32_t value;
        Bytes bytes;
    } cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x81, 0x00}},
        {200, {0x81, 0x48}},
        {0x4000, {0x81, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        char buffer[16];
        MIDIFileWriteStreamBuffer stream(buffer, sizeof buffer);
        MIDIFileWrite w(&stream);
        // The return value is the number of bytes written; 200 = 1 * 128 + 72 becomes 81 48 and
        // returns 2.
        EXPECT_EQ(w.WriteVariableNum(c.value), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(Bytes(buffer, buffer + stream.GetSize()), c.bytes) << c.value;
    }
}

TEST(MIDIFileWrite, EventsWithoutBytesGetNoDeltaTime) {
    MIDIMessage marker, noop, tune;
    marker.SetBeatMarker();
    noop.SetNoOp();
    tune.SetTuneRequest();  // no place in a file
    std::unique_ptr<MIDIMultiTrack> mt(OneTrack(
        {At(0, NoteOn(0, 60, 1)), At(100, marker), At(150, noop), At(160, tune), At(200, NoteOn(0, 60, 0))}));
    // The delta before the last note is 81 48, or 200, counted from the note at 0 and not from the
    // skipped event at 160. The skipped events leave running status alone too, so that note has no
    // 0x90.
    const Bytes expected = {0x00, 0x90, 60, 1, 0x81, 0x48, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
    EXPECT_EQ(TrackBytes(Write(*mt, 1)), expected);
}

TEST(MIDIFileWrite, MetaAndSystemExclusiveEncodings) {
    MIDITimedBigMessage sysex;
    sysex.SetSysEx();
    auto payload = std::make_unique<MIDISystemExclusive>(3);
    for (unsigned char b : {0x7E, 0x01, 0xF7}) payload->PutByte(b);
    // The payload moves into the message, which owns it from here on. No time is set on this
    // message, and it is expected at delta 0.
    sysex.SetSysExBuffer(std::move(payload));
    MIDIMessage key, end;
    key.SetKeySig(-2, 0);
    end.SetDataEnd();
    std::unique_ptr<MIDIMultiTrack> mt(OneTrack({At(0, Tempo(500000)), At(0, TimeSig(6, 3)), At(0, key),
                                                 sysex, At(10, end), At(20, NoteOn(0, 1, 1))}));
    // The time signature is given only 6 and 3; 24 and 8 are filled in as defaults. Two flats are
    // written as 0xFE, the signed byte -2. The length 03 after F0 counts the closing F7. The note
    // at 20 lies behind the data end at 10 and is not written.
    const Bytes expected = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58, 0x04,
                            6,    3,    24,   8,    0x00, 0xFF, 0x59, 0x02, 0xFE, 0x00, 0x00,
                            0xF0, 0x03, 0x7E, 0x01, 0xF7, 0x0A, 0xFF, 0x2F, 0x00};  // the data end closes the
                                                                                    // track there
    EXPECT_EQ(TrackBytes(Write(*mt, 1)), expected);
}

TEST(MIDIFileWrite, FailuresReportNothingWritten) {
    std::unique_ptr<MIDIMultiTrack> unordered(OneTrack({At(10, NoteOn(0, 60, 1)), At(5, NoteOn(0, 60, 0))}));
    EXPECT_TRUE(Write(*unordered, 1).empty());
    std::unique_ptr<MIDIMultiTrack> fine(OneTrack({At(0, NoteOn(0, 60, 1))}));
    EXPECT_TRUE(Write(*fine, 2).empty());      // no second track
    EXPECT_TRUE(Write(*fine, 1, 30).empty());  // the file needs 30 bytes, the buffer holds 29
    // The file is 14 + 8 bytes of headers, 4 for the note and 4 for the end of track. One byte of
    // the buffer is always held back, so 31 is the smallest that works.
    EXPECT_EQ(Write(*fine, 1, 31).size(), 30u);

    char buffer[1024];
    MIDIFileWriteStreamBuffer stream(buffer, sizeof buffer);
    int written = 0;
    while (stream.WriteChar('x') == 0) ++written;
    EXPECT_EQ(written, 1023);

    MIDIFileWrite w(&stream);
    // The stream was filled by the loop above, so this first call already fails. The next call
    // goes back in time as well, but the text checked below is still that of the first error.
    w.WriteDeltaTime(10);
    w.WriteDeltaTime(5);
    EXPECT_TRUE(w.ErrorOccurred());
    EXPECT_STREQ(w.GetErrorText(), "Buffer full");

    char small[64];
    MIDIFileWriteStreamBuffer roomy(small, sizeof small);
    MIDIFileWrite order(&roomy);
    // The arguments are absolute event times; the writer works out the deltas, so 5 after 10 would
    // be -5.
    order.WriteDeltaTime(10);
    order.WriteDeltaTime(5);
    EXPECT_STREQ(order.GetErrorText(), "Events out of order");
    EXPECT_EQ(small[1], 0);  // the backwards delta is written as 0
}

TEST(MIDIFileWrite, DeltasPastFourBytesAreRefused) {
    // Four bytes of seven bits hold 28 bits, so 0x0FFFFFFF is the largest delta that can be
    // written, and one more must fail.
    std::unique_ptr<MIDIMultiTrack> longest(OneTrack({At(0x0FFFFFFF, NoteOn(0, 60, 1))}));
    Bytes file = Write(*longest, 1);
    ASSERT_FALSE(file.empty());
    MIDIMultiTrack back;
    ASSERT_TRUE(Read(file, &back).ok);
    EXPECT_EQ(back.GetTrack(0)->GetEvent(0)->GetTime(), 0x0FFFFFFFu);

    std::unique_ptr<MIDIMultiTrack> tooLong(OneTrack({At(0x10000000, NoteOn(0, 60, 1))}));
    EXPECT_TRUE(Write(*tooLong, 1).empty());
    char buffer[16];
    MIDIFileWriteStreamBuffer stream(buffer, sizeof buffer);
    MIDIFileWrite w(&stream);
    EXPECT_EQ(w.WriteVariableNum(0x10000000), 0);
    EXPECT_STREQ(w.GetErrorText(), "Number too large for a variable-length field");
}

TEST(MIDIFileWrite, FormatFollowsTheTrackCount) {
    MIDIMultiTrack mt(3);
    mt.SetClksPerBeat(120);
    // Asking for one track writes only the first of the three, and the format byte follows the
    // number written, not the number held.
    Bytes one = Write(mt, 1), three = Write(mt, 3);
    EXPECT_EQ(one[9], 0);
    EXPECT_EQ(three[9], 1);
    EXPECT_EQ(three[11], 3);
    EXPECT_EQ(three.size(), 14u + 3 * 12);  // each empty track is just its end
}

// A song with something of everything, across three tracks.
void FillSong(MIDIMultiTrack& mt) {
    mt.SetClksPerBeat(384);
    MIDITrack& conductor = *mt.GetTrack(0);
    conductor.PutTextEvent(0, META_TRACK_NAME, "Round trip");
    conductor.PutEvent(At(0, Tempo(450000)));
    conductor.PutEvent(At(0, TimeSig(3, 2)));
    MIDIMessage key, prefix;
    key.SetKeySig(4, 1);
    prefix.SetMetaType(META_CHANNEL_PREFIX);
    prefix.SetMetaData(0, 3);
    conductor.PutEvent(At(0, key));
    conductor.PutEvent(At(0, prefix));
    // This sits at the largest delta a file can hold, measured from the events at 0, so the round
    // trip covers a full four-byte delta.
    conductor.PutEvent(At(0x0FFFFFFF, Tempo(300000)));
    for (int trk = 1; trk < 3; ++trk) {
        MIDITrack& t = *mt.GetTrack(trk);
        MIDIMessage m;
        m.SetProgramChange(trk, trk == 1 ? 128 : 5);
        t.PutEvent(At(0, m));
        m.SetPitchBend(trk, short(-4000));
        t.PutEvent(At(0, m));
        for (int i = 0; i < 200; ++i) {
            t.PutEvent(At(i * 48, NoteOn(trk, 40 + i % 50, 1 + i % 127)));
            // Each note ends 8 ticks before the next begins, which keeps the track in time order.
            // Odd notes end with a note off, even ones with a note on at velocity 0, and both
            // forms must come back unchanged. The last ends at 199 * 48 + 40 = 9592, ahead of the
            // system exclusive at 9600.
            t.PutEvent(At(i * 48 + 40, i % 2 ? NoteOff(trk, 40 + i % 50, 64) : NoteOn(trk, 40 + i % 50, 0)));
        }
        MIDITimedBigMessage sysex = At(9600, MIDIMessage());
        sysex.SetSysEx(SYSEX_START_A);
        auto payload = std::make_unique<MIDISystemExclusive>(4);
        for (unsigned char b : {0x43, 0x10, 0x4C, 0xF7}) payload->PutByte(b);
        sysex.SetSysExBuffer(std::move(payload));
        t.PutEvent(sysex);
    }
}

TEST(MIDIFileWrite, ReadWriteReadGivesTheSameEvents) {
    MIDIMultiTrack song(3);
    FillSong(song);
    const Bytes first = Write(song, 3);
    ASSERT_FALSE(first.empty());
    // Starting with one track makes the read grow the multitrack to three.
    MIDIMultiTrack read(1);
    ASSERT_TRUE(Read(first, &read).ok);
    ASSERT_EQ(read.GetNumTracks(), 3);
    EXPECT_EQ(read.GetClksPerBeat(), 384);
    for (int trk = 0; trk < 3; ++trk) {
        const MIDITrack& a = *song.GetTrack(trk);
        const MIDITrack& b = *read.GetTrack(trk);
        ASSERT_EQ(b.GetNumEvents(), a.GetNumEvents() + 1) << trk;  // plus the end of track
        for (int i = 0; i < a.GetNumEvents(); ++i)
            EXPECT_TRUE(*a.GetEvent(i) == *b.GetEvent(i)) << trk << ":" << i;
        EXPECT_TRUE(b.GetEvent(a.GetNumEvents())->IsDataEnd());
    }
    // The copy now holds its own data end in each track. Equal bytes show that the writer closes
    // the track with that event and does not add a second one.
    EXPECT_EQ(Write(read, 3), first);
}

}  // namespace
