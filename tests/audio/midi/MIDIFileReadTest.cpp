// The file reader and the multitrack sink: what is stored, what fails and how.
#include <gtest/gtest.h>

#include <cstdio>

#include "MidiTestSupport.h"
#include "midi/MIDIFileReadStreamFile.h"
#include "midi/MIDISequencer.h"

using namespace tonwell;
using namespace miditest;

namespace {

// Feeds hand-built byte files through the reader into a multitrack sink and checks what was
// stored, or which error text came back. File and Track assemble the header and track chunks, Read
// parses the bytes, and Event fetches one stored message by track and index. Event dereferences
// both pointers without a check, so the indices must exist; several tests assert the read result
// or the event count first for that reason. Each read gets its own multitrack, since tracks and
// events stay in it after the parse, even after one that fails.
const MIDITimedBigMessage& Event(const MIDIMultiTrack& mt, int track, int i) {
    return *mt.GetTrack(track)->GetEvent(i);
}

TEST(MIDIFileRead, StoresEveryKindOfEvent) {
    const Bytes file = File(0, 1, 480,
                            {Track({
                                0x00, 0xFF, 0x03, 0x04, 'S',  'o',  'n',  'g',   // track name
                                0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,        // tempo 500000
                                0x00, 0xFF, 0x58, 0x04, 0x06, 0x03, 0x24, 0x08,  // 6/8
                                0x00, 0xFF, 0x59, 0x02, 0xFD, 0x01,              // 3 flats, minor
                                0x00, 0xFF, 0x7F, 0x02, 0x41, 0x42,              // sequencer specific
                                0x00, 0xFF, 0x20, 0x01, 0x05,                    // channel prefix: other meta
                                0x00, 0xF0, 0x03, 0x7F, 0x10, 0xF7,              // system exclusive
                                0x00, 0xC1, 0x80,              // program 128: data bytes taken as they come
                                0x10, 0x91, 0x3C, 0x64,        // note on at 16
                                0x10, 0x3E, 0x00,              // running status: note on, velocity 0
                                0x81, 0x00, 0xE1, 0x00, 0x40,  // bend at 160
                                0x00, 0xFF, 0x2F, 0x00,
                            })});
    MIDIMultiTrack mt;
    const ReadResult r = Read(file, &mt);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(mt.GetClksPerBeat(), 480);
    const MIDITrack& t = *mt.GetTrack(0);
    ASSERT_EQ(t.GetNumEvents(), 12);

    EXPECT_EQ(Event(mt, 0, 0).GetMetaType(), META_TRACK_NAME);
    ASSERT_NE(Event(mt, 0, 0).GetSysEx(), nullptr);
    // The payload is raw bytes, so the string is built with its length, 4, instead of relying on a
    // terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Event(mt, 0, 0).GetSysEx()->GetBuf()), 4), "Song");
    EXPECT_TRUE(Event(mt, 0, 1).IsTempo());
    EXPECT_EQ(Event(mt, 0, 1).GetTempo(), 500000u);
    EXPECT_TRUE(Event(mt, 0, 2).IsTimeSig());
    EXPECT_EQ(Event(mt, 0, 2).GetTimeSigDenominator(), 8);
    // The stored record is not a plain copy of the payload 06 03 24 08: its third byte, 0x24, is
    // read back as byte 5.
    EXPECT_EQ(Event(mt, 0, 2).GetByte5(), 0x24);
    // The count of sharps or flats is a signed byte: 0xFD is 253 unsigned and -3 signed.
    EXPECT_EQ(Event(mt, 0, 3).GetKeySigSharpFlats(), -3);
    EXPECT_EQ(Event(mt, 0, 4).GetMetaType(), META_SEQUENCER_SPECIFIC);
    EXPECT_EQ(Event(mt, 0, 4).GetSysEx()->GetLength(), 2);
    EXPECT_TRUE(Event(mt, 0, 5).IsChannelPrefix());
    EXPECT_EQ(Event(mt, 0, 5).GetMetaLength(), 1);
    EXPECT_TRUE(Event(mt, 0, 6).IsSysExURT());
    // The length byte 03 covers 7F 10 F7, so the closing F7 is part of the stored payload while
    // the leading F0 is the message's status.
    EXPECT_EQ(Event(mt, 0, 6).GetSysEx()->GetLength(), 3);
    EXPECT_EQ(Event(mt, 0, 7).GetPGValue(), 128);
    EXPECT_TRUE(Event(mt, 0, 8).IsNoteOn());
    EXPECT_EQ(Event(mt, 0, 8).GetTime(), 16u);
    EXPECT_TRUE(Event(mt, 0, 9).IsNoteOn());
    // The bytes 10 3E 00 carry no status of their own: 0x10 is the delta, and 0x3E, being below
    // 0x80, reuses 0x91 from the event before.
    EXPECT_EQ(Event(mt, 0, 9).GetNote(), 0x3E);
    EXPECT_EQ(Event(mt, 0, 9).GetVelocity(), 0);
    EXPECT_EQ(Event(mt, 0, 10).GetBenderValue(), 0);
    // Deltas accumulate: 16 for the first note, 16 more for the second, then 81 00, which is 1 *
    // 128 + 0 = 128, giving 160.
    EXPECT_EQ(Event(mt, 0, 10).GetTime(), 160u);
    EXPECT_TRUE(Event(mt, 0, 11).IsDataEnd());
}

TEST(MIDIFileRead, MalformedFilesFailWithTheirReason) {
    const Bytes note = {0x00, 0x90, 0x3C, 0x40};
    Bytes junkBeforeTrack = File(0, 1, 96, {});
    // A single stray byte between the header chunk and the track chunk is enough; unlike junk
    // ahead of the header, it is not skipped.
    junkBeforeTrack.push_back(0);
    const Bytes t = Track(note);
    junkBeforeTrack.insert(junkBeforeTrack.end(), t.begin(), t.end());
    Bytes truncated = File(0, 1, 96, {Track(note)});
    // The track header still promises four event bytes, but only two of them are left, so the
    // stream ends in the middle of the note.
    truncated.resize(truncated.size() - 2);
    Bytes lengthBeyondFile = File(0, 1, 96, {Track(note)});
    // Index 21 is the low byte of the track length: 14 header bytes, four for the chunk name, then
    // the length in bytes 18 to 21. The claim rises from 4 to 64.
    lengthBeyondFile[21] = 0x40;  // the track claims more bytes than the file has

    struct Case {
        const char* name;
        Bytes file;
        const char* error;
    } cases[] = {
        {"no header", {'M', 'T', 'h'}, "Unexpected Stream Error"},
        {"no tracks", File(1, 0, 96, {}), "No Tracks"},
        {"junk before a track", junkBeforeTrack, "Error looking for chunk type"},
        {"missing track", File(1, 2, 96, {Track(note)}), "Unexpected Stream Error"},
        {"truncated", truncated, "Unexpected Stream Error"},
        {"track longer than the file", lengthBeyondFile, "Unexpected Stream Error"},
        {"data byte first", File(0, 1, 96, {Track({0x00, 0x3C, 0x40})}), "Unexpected Running Status"},
        {"system common status", File(0, 1, 96, {Track({0x00, 0xF2, 0x00, 0x00})}), "Unexpected status byte"},
        {"meta longer than track", File(0, 1, 96, {Track({0x00, 0xFF, 0x01, 0x10, 'a'})}),
         "Variable length incorrect"},
        {"sysex longer than track", File(0, 1, 96, {Track({0x00, 0xF0, 0x7F, 0xF7})}),
         "Variable length incorrect"},
        // Continuation bits stop after four bytes; the fifth 0xFF then starts a meta event too long to hold.
        {"endless length", File(0, 1, 96, {Track(Bytes(40, 0xFF))}), "Variable length incorrect"},
    };
    for (const Case& c : cases) {
        MIDIMultiTrack mt;
        const ReadResult r = Read(c.file, &mt);
        EXPECT_FALSE(r.ok) << c.name;
        // The whole text is compared, so rewording an error in the reader breaks this table; the
        // case name tells which row failed.
        EXPECT_EQ(r.error, c.error) << c.name;
    }
}

TEST(MIDIFileRead, JunkBeforeTheHeaderIsSkipped) {
    Bytes file(12, 0x4D);  // 'M's, so a partial match must not confuse the search
    const Bytes smf = File(0, 1, 96, {Track({0x00, 0x90, 0x3C, 0x40})});
    file.insert(file.end(), smf.begin(), smf.end());
    MIDIMultiTrack mt;
    ASSERT_TRUE(Read(file, &mt).ok);
    EXPECT_EQ(mt.GetTrack(0)->GetNumEvents(), 1);
}

TEST(MIDIFileRead, RunningStatusAfterAMetaEventReadsAnotherMetaEvent) {
    // After FF 01 01 'a' the data byte 01 reuses status FF: a second text event "b".
    const Bytes file = File(0, 1, 96, {Track({0x00, 0xFF, 0x01, 0x01, 'a', 0x00, 0x01, 0x01, 'b'})});
    MIDIMultiTrack mt;
    ASSERT_TRUE(Read(file, &mt).ok);
    ASSERT_EQ(mt.GetTrack(0)->GetNumEvents(), 2);
    EXPECT_TRUE(Event(mt, 0, 1).IsTextEvent());
    // The second event is delta 00, type 01, length 01 and then the text, so only 'b' reaches the
    // payload.
    EXPECT_EQ(Event(mt, 0, 1).GetSysEx()->GetByte(0), 'b');
}

TEST(MIDIFileRead, FixedMetaEventsTooShortForTheirLayoutStayPlainMeta) {
    const Bytes file = File(0, 1, 96,
                            {Track({
                                0x00, 0xFF, 0x51, 0x02, 0x00, 0x01,        // tempo with two bytes
                                0x00, 0xFF, 0x58, 0x03, 0x03, 0x07, 0x01,  // time signature with three
                                0x00, 0xFF, 0x59, 0x00,                    // key signature with none
                                0x60, 0x90, 0x3C, 0x40,
                            })});
    MIDIMultiTrack mt;
    ASSERT_TRUE(Read(file, &mt).ok);
    EXPECT_FALSE(Event(mt, 0, 0).IsTempo());
    // The event is kept with the two bytes it had; it is neither padded to a full tempo nor
    // dropped, and the read still succeeds.
    EXPECT_EQ(Event(mt, 0, 0).GetMetaLength(), 2);
    EXPECT_FALSE(Event(mt, 0, 1).IsTimeSig());
    EXPECT_FALSE(Event(mt, 0, 2).IsKeySig());

    MIDISequencer seq(&mt);
    // Time 96 is where the note stands (delta 0x60), so the sequencer has passed all three short
    // events by then. Tempo and meter must still hold their defaults; a numerator of 3 would mean
    // the short time signature had been applied.
    seq.GoToTime(96);
    EXPECT_FLOAT_EQ(seq.GetTrackState(0)->tempobpm, 120);
    EXPECT_EQ(seq.GetTrackState(0)->timesig_numerator, 4);
}

TEST(MIDIFileRead, MultiTrackGrowsWithTheTracksFoundNotTheHeader) {
    // A 14-byte file declaring 65535 tracks must not allocate them.
    MIDIMultiTrack tiny;
    // The header promises tracks that never come, so the read fails and the multitrack is left
    // with a single track.
    EXPECT_FALSE(Read(File(1, 0xFFFF, 96, {}), &tiny).ok);
    EXPECT_EQ(tiny.GetNumTracks(), 1);

    const Bytes note = {0x00, 0x90, 0x3C, 0x40};
    MIDIMultiTrack mt;
    const ReadResult r = Read(File(0, 3, 96, {Track(note), Track({}), Track(note)}), &mt);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.format, 1);  // format 0 with several tracks
    EXPECT_EQ(mt.GetNumTracks(), 3);
    // The count runs up to the last track that holds events, so the empty track in the middle is
    // included.
    EXPECT_EQ(mt.GetNumTracksWithEvents(), 3);
    EXPECT_EQ(mt.GetTrack(1)->GetNumEvents(), 0);
}

TEST(MIDIFileRead, ManyNearlyEmptyTracksCostTheirEventsNotTheirRoom) {
    const Bytes endOnly = Track({0x00, 0xFF, 0x2F, 0x00});
    Bytes file = File(1, 4000, 96, {});
    for (int i = 0; i < 4000; ++i) file.insert(file.end(), endOnly.begin(), endOnly.end());
    MIDIMultiTrack mt;
    ASSERT_TRUE(Read(file, &mt).ok);
    ASSERT_EQ(mt.GetNumTracks(), 4000);
    long allocated = 0;
    for (int i = 0; i < mt.GetNumTracks(); ++i) allocated += mt.GetTrack(i)->GetAllocatedSize();
    // The bound is on the sum, an average of 16 events of room per track, or 64000 in all. A
    // larger minimum allocation per track would break it.
    EXPECT_LE(allocated, 4000L * 16);  // two 512-event chunks each would be 4 million
}

TEST(MIDIFileRead, TimesPastTheThirtyTwoBitClockAreRefused) {
    // Each delta is the largest four bytes hold, 2^28 - 1; the sixteenth passes 2^32 - 1.
    auto deltas = [](int count) {
        Bytes events;
        for (int i = 0; i < count; ++i)
            events.insert(events.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x40});
        return File(0, 1, 96, {Track(events)});
    };
    MIDIMultiTrack fits;
    ASSERT_TRUE(Read(deltas(15), &fits).ok);
    // Fifteen deltas end at 4026531825, which fits 32 unsigned bits but not a signed int, hence
    // the u on the factor.
    EXPECT_EQ(fits.GetTrack(0)->GetLastEventTime(), 15u * 0x0FFFFFFF);
    MIDIMultiTrack wraps;
    // Seventeen deltas add up to 4563402735, beyond 4294967295. The read has to fail here, because
    // a wrapped clock would put later events before earlier ones.
    const ReadResult r = Read(deltas(17), &wraps);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Event time beyond the clock's range");
}

TEST(MIDIFileRead, FormatTwoTracksFollowOneAnother) {
    const Bytes first = {0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    const Bytes second = {0x10, 0x90, 0x40, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    // Both rounds use the same track bytes and differ only in the format word. The second track's
    // note has delta 0x10, so it lands at 16 in format 1 and at 96 + 16 = 112 in format 2.
    for (int format : {1, 2}) {
        MIDIMultiTrack mt;
        ASSERT_TRUE(Read(File(format, 2, 96, {Track(first), Track(second)}), &mt).ok);
        // The second sequence starts where the first ends (96) in format 2, with it in format 1.
        EXPECT_EQ(mt.GetTrack(1)->GetEvent(0)->GetTime(), format == 2 ? 96u + 16 : 16u) << format;
    }
}

TEST(MIDIFileRead, CallersTracksAreNeverGrown) {
    MIDITrack only;
    // With false the multitrack only borrows its tracks, so it must not delete this one, which
    // lives on the stack, nor add others beside it.
    MIDIMultiTrack mt(1, false);
    mt.SetTrack(0, &only);
    const Bytes note = {0x00, 0x90, 0x3C, 0x40};
    const ReadResult r = Read(File(1, 2, 96, {Track(note), Track(note)}), &mt);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Event refused");
    // The note of the first track was stored before the second track was refused: a failed read
    // does not undo what it has already delivered.
    EXPECT_EQ(only.GetNumEvents(), 1);
}

TEST(MIDIFileRead, DataBeyondTheMessageBufferIsDropped) {
    Bytes events = {0x00, 0xFF, 0x01, 20};
    for (int i = 0; i < 20; ++i) events.push_back('a' + i);
    events.insert(events.end(), {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
    MIDIMultiTrack mt;
    ASSERT_TRUE(Read(File(0, 1, 96, {Track(events)}), &mt, 8).ok);
    // With a message buffer of 8 only seven of the twenty letters are kept, one fewer than the
    // size given. The read itself still counts as good.
    EXPECT_EQ(Event(mt, 0, 0).GetSysEx()->GetLength(), 7);
    EXPECT_EQ(Event(mt, 0, 1).GetTempo(), 500000u);  // the stream stays in step
}

TEST(MIDIFileRead, ReadNumTracksAndFileStreams) {
    const Bytes smf = File(1, 2, 96, {Track({}), Track({})});
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // Writing leaves the file position at the end, and nothing rewinds it here, so the reading
    // side has to go back to the start by itself.
    std::fwrite(smf.data(), 1, smf.size(), f);
    MIDIFileReadStreamFile stream(f);
    MIDIMultiTrack mt;
    MIDIFileReadMultiTrack sink(&mt);
    MIDIFileRead reader(&stream, &sink);
    EXPECT_EQ(reader.ReadNumTracks(), 2);
    // The same reader has already consumed the header for the track count, so parsing must begin
    // again from the top of the file.
    EXPECT_TRUE(reader.Parse());
    EXPECT_EQ(mt.GetNumTracks(), 2);
}

}  // namespace
