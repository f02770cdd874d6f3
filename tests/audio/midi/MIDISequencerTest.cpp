// The sequencer: milliseconds from track 0's tempo, beat markers, track states, processors, positioning.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "MidiTestSupport.h"
#include "midi/MIDISequencer.h"
#include "midi/MIDISequencerGUIEventNotifierText.h"

using namespace tonwell;
using namespace miditest;

namespace {

// Clocks of the beat markers and their beat numbers, up to the end of the song.
struct Markers {
    std::vector<MIDIClockTime> clocks;  // where each marker came
    std::vector<int> beats;             // the beat after it
};

// Rewinds first, so the walk does not depend on where the sequencer stood. The beat is read after
// GetNextEvent, when the state has already counted the marker.
Markers WalkMarkers(MIDISequencer& seq) {
    Markers m;
    int track;
    MIDITimedBigMessage msg;
    seq.GoToZero();
    while (seq.GetNextEvent(&track, &msg)) {
        if (!msg.IsBeatMarker()) continue;
        m.clocks.push_back(msg.GetTime());
        m.beats.push_back(seq.GetCurrentBeat());
    }
    return m;
}

// Time in ms at which the sequencer delivers the event (not marker) at `clock`.
double MsOfEventAt(MIDISequencer& seq, MIDIClockTime clock) {
    int track;
    MIDITimedBigMessage msg;
    // Starts again from zero, so one sequencer can be asked about several clocks in any order.
    seq.GoToZero();
    while (seq.GetNextEvent(&track, &msg))
        if (!msg.IsBeatMarker() && msg.GetTime() == clock) return seq.GetCurrentTimeInMs();
    // No event at that clock; a negative value cannot be mistaken for a real time.
    return -1;
}

TEST(MIDISequencer, MillisecondsFollowTrackZerosTempo) {
    MIDIMultiTrack mt(2);
    mt.SetClksPerBeat(480);
    mt.GetTrack(1)->PutEvent(At(0, Tempo(200000)));  // another track's tempo changes nothing
    mt.GetTrack(1)->PutEvent(At(960, NoteOn(0, 60, 1)));
    MIDISequencer seq(&mt);
    // 960 clocks at 480 a beat are 2 beats of 500 ms. Had track 1's tempo counted, the result
    // would be 400 ms.
    EXPECT_NEAR(MsOfEventAt(seq, 960), 1000.0, 1e-9);  // 120 beats per minute without a tempo event

    MIDIMultiTrack fast(1);
    fast.SetClksPerBeat(105);
    fast.GetTrack(0)->PutEvent(At(0, Tempo(200000)));
    fast.GetTrack(0)->PutEvent(At(105, NoteOn(0, 60, 1)));
    fast.GetTrack(0)->PutEvent(At(106, NoteOn(0, 60, 0)));
    MIDISequencer fastSeq(&fast);
    // The tempo of 200000 microseconds makes a beat of 105 clocks last 200 ms, so one clock more
    // adds 200 / 105 = 1.905 ms. Clock 106 checks that the fraction is not rounded away. The same
    // tempo is 60000000 / 200000 = 300 beats per minute.
    EXPECT_NEAR(MsOfEventAt(fastSeq, 105), 200.0, 1e-6);
    EXPECT_NEAR(MsOfEventAt(fastSeq, 106) - 200.0, 1.905, 1e-3);
    EXPECT_FLOAT_EQ(fastSeq.GetTrackState(0)->tempobpm, 300);

    fastSeq.SetCurrentTempoScale(2.0f);  // twice as fast
    EXPECT_NEAR(MsOfEventAt(fastSeq, 105), 100.0, 1e-6);
}

TEST(MIDISequencer, TimeCodeDivisionsCountFramesPerSecondAndIgnoreTempo) {
    struct Case {
        int division;  // high byte minus the frames per second, low byte clocks per frame
        int clock;     // a note's clock
        double ms;     // when it sounds
    };
    // The high byte is a signed negative number: 0xE7 is -25 and 0xE8 is -24. The time is the
    // clock divided by frames times clocks per frame, as in 1200 / (24 * 80) = 0.625 s. 0xE3 is
    // -29 but counts as 29.97 frames, so 2997 clocks take exactly one second.
    const Case cases[] = {
        {0xE728, 3500, 3500.0},  // 25 frames of 40: 1000 clocks a second
        {0xE850, 1200, 625.0},   // 24 frames of 80: 1920 clocks a second
        {0xE364, 2997, 1000.0},  // 29.97 (drop-frame) frames of 100
        {0xE204, 120, 1000.0},   // 30 frames of 4
    };
    for (const Case& c : cases) {
        // The note's delta time is written as a variable-length number of two bytes, seven bits
        // each, with the high bit set on the first. Clock 3500 becomes 0x9B 0x2C, since 27 * 128 +
        // 44 = 3500. Clock 120 gets a leading 0x80, which adds nothing to the value. Two bytes
        // hold clocks up to 16383.
        const Bytes events = {0x00,
                              0xFF,
                              0x51,
                              0x03,
                              0x03,
                              0x0D,
                              0x40,  // a tempo of 0.2 s a beat, ignored
                              static_cast<unsigned char>(0x80 | c.clock >> 7),
                              static_cast<unsigned char>(c.clock & 0x7F),
                              0x90,
                              0x3C,
                              0x40,
                              0x00,
                              0xFF,
                              0x2F,
                              0x00};
        MIDIMultiTrack mt;
        ASSERT_TRUE(Read(File(0, 1, c.division, {Track(events)}), &mt).ok);
        MIDISequencer seq(&mt);
        EXPECT_NEAR(MsOfEventAt(seq, MIDIClockTime(c.clock)), c.ms, 1e-6) << std::hex << c.division;
    }
}

TEST(MIDISequencer, BeatMarkersFollowTheTimeSignature) {
    MIDIMultiTrack mt(1);
    mt.SetClksPerBeat(480);
    // The second argument is a power of two, so this is 6/8 and a beat is 480 * 4 / 8 = 240
    // clocks. No marker comes at clock 0. The sixth, at 1440, wraps the beat to 0 and starts
    // measure 1, and the next would fall at 1680, after the last event at 1500.
    mt.GetTrack(0)->PutEvent(At(0, TimeSig(6, 3)));
    mt.GetTrack(0)->PutEvent(At(1500, NoteOn(0, 60, 1)));
    MIDISequencer seq(&mt);
    const Markers m = WalkMarkers(seq);
    const std::vector<MIDIClockTime> clocks = {240, 480, 720, 960, 1200, 1440};
    const std::vector<int> beats = {1, 2, 3, 4, 5, 0};
    EXPECT_EQ(m.clocks, clocks);
    EXPECT_EQ(m.beats, beats);
    EXPECT_EQ(seq.GetCurrentMeasure(), 1);
}

TEST(MIDISequencer, DegenerateSignaturesStillAdvance) {
    // Each row gives a beat length that cannot be used as computed. A length of 0 clocks would
    // leave the markers standing at one clock, so a usable length must always come out.
    struct Case {
        int division, power;           // the song's division and denominator power
        MIDIClockTime firstMarkerGap;  // expected clocks between markers
    } cases[] = {
        {480, 8, 480},    // denominator 0 is taken as 4
        {480, 255, 480},  // so is any power past 7
        {1, 7, 1},        // 4 / 128 clocks rounds to 0: at least 1
        {0, 2, 1},        // no division at all
    };
    for (const Case& c : cases) {
        MIDIMultiTrack mt(1);
        mt.SetClksPerBeat(c.division);
        mt.GetTrack(0)->PutEvent(At(0, TimeSig(4, c.power)));
        // The note lies exactly three gaps in. A marker is delivered before an event at the same
        // clock, so the walk sees three markers and then ends with the song.
        mt.GetTrack(0)->PutEvent(At(c.firstMarkerGap * 3, NoteOn(0, 60, 1)));
        MIDISequencer seq(&mt);
        const Markers m = WalkMarkers(seq);
        // Must stop the test on failure, because the next line indexes the second marker.
        ASSERT_EQ(m.clocks.size(), 3u) << c.division << "/" << c.power;
        EXPECT_EQ(m.clocks[1] - m.clocks[0], c.firstMarkerGap);
    }
}

TEST(MIDISequencer, NoRateMeansNoMilliseconds) {
    MIDIMultiTrack mt(1);
    mt.GetTrack(0)->PutEvent(At(3, NoteOn(0, 60, 1)));  // division left at 0
    MIDISequencer seq(&mt);
    double ms;
    MIDIClockTime clock;
    // Without a division clocks cannot be turned into milliseconds, so only the question in clocks
    // gets an answer.
    EXPECT_FALSE(seq.GetNextEventTimeMs(&ms));
    EXPECT_TRUE(seq.GetNextEventTime(&clock));
    MIDIMultiTrack empty(1);
    empty.SetClksPerBeat(96);
    // Here the rate is known but there is no event, so both calls fail for that reason instead.
    MIDISequencer none(&empty);
    EXPECT_FALSE(none.GetNextEventTime(&clock));
    EXPECT_FALSE(none.GoToTimeMs(0));
}

TEST(MIDISequencer, TrackStateFollowsTheEvents) {
    MIDIMultiTrack mt(2);
    mt.SetClksPerBeat(96);
    MIDITrack& t = *mt.GetTrack(1);
    MIDIMessage m;
    m.SetProgramChange(0, 40);
    t.PutEvent(At(0, m));
    m.SetControlChange(0, C_MAIN_VOLUME, 90);
    t.PutEvent(At(0, m));
    m.SetPitchBend(0, short(-200));
    t.PutEvent(At(0, m));
    t.PutTextEvent(0, META_GENERIC_TEXT, "first text");
    // The name event wins over the generic texts before and after it. The expected name shows how
    // bytes outside ASCII are treated: 0xD2 and 0xD3 become plain double quotes, 0xD5 an
    // apostrophe, and 0xE9 a space.
    t.PutTextEvent(0, META_TRACK_NAME, "\xD2Jo\xD5s\xD3 \xE9t\xE9");
    t.PutTextEvent(0, META_GENERIC_TEXT, "later text");
    t.PutEvent(At(10, NoteOn(0, 60, 1)));
    MIDISequencer seq(&mt);
    // Events at the target clock itself are included, which is why the note at 10 is already on
    // below.
    seq.GoToTime(10);
    const MIDISequencerTrackState& s = *seq.GetTrackState(1);
    EXPECT_EQ(s.pg, 40);
    EXPECT_EQ(s.volume, 90);
    EXPECT_EQ(s.bender_value, -200);
    EXPECT_EQ(s.track_name, "\"Jo's\"  t ");
    EXPECT_TRUE(s.notes_are_on);
    EXPECT_EQ(s.notes.GetNoteCount(0, 60), 1);

    MIDITrack& names = *mt.GetTrack(0);
    names.PutTextEvent(0, META_GENERIC_TEXT, "text at zero");
    // Names are cut at 255 characters. An instrument name also replaces the generic text that came
    // before it.
    names.PutTextEvent(0, META_INSTRUMENT_NAME, std::string(300, 'x').c_str());
    MIDISequencer again(&mt);
    again.GoToTime(0);
    EXPECT_EQ(again.GetTrackState(0)->track_name, std::string(255, 'x'));
}

TEST(MIDISequencer, ProcessorsAndSoloTurnEventsIntoNoOps) {
    MIDIMultiTrack mt(3);
    mt.SetClksPerBeat(96);
    for (int i = 0; i < 3; ++i) mt.GetTrack(i)->PutEvent(At(0, NoteOn(i, 120, 100)));
    MIDISequencer seq(&mt);
    // What each track delivers, after its processor.
    const auto deliver = [&] {
        // Indexed by track, so the order in which simultaneous events arrive does not matter. All
        // three notes are at clock 0, before the first beat marker, so three calls fetch them all.
        std::vector<MIDITimedBigMessage> out(3);
        int track;
        MIDITimedBigMessage msg;
        seq.GoToZero();
        for (int i = 0; i < 3 && seq.GetNextEvent(&track, &msg); ++i) out[track] = msg;
        return out;
    };
    // The scale is a percentage: 100 * 200 / 100 = 200, which is capped at the highest velocity,
    // 127.
    seq.GetTrackProcessor(0)->velocity_scale = 200;
    seq.GetTrackProcessor(1)->transpose = 8;  // 128: dropped
    seq.GetTrackProcessor(2)->rechannel = 9;
    std::vector<MIDITimedBigMessage> out = deliver();
    EXPECT_EQ(out[0].GetVelocity(), 127);
    EXPECT_TRUE(out[1].IsNoOp());
    EXPECT_EQ(out[2].GetChannel(), 9);

    seq.ResetAllTracks();
    seq.GetTrackProcessor(0)->mute = true;
    seq.SetSoloMode(true, 2);
    out = deliver();
    EXPECT_TRUE(out[0].IsNoOp());  // muted; solo never silences track 0
    EXPECT_TRUE(out[1].IsNoOp());  // not soloed
    EXPECT_TRUE(out[2].IsNoteOn());
    // The track state follows what is delivered, so a note silenced by solo must not be counted as
    // sounding.
    EXPECT_EQ(seq.GetTrackState(1)->notes.GetTotalCount(), 0);
}

// Remembers every notification.
class RecordingNotifier : public MIDISequencerGUIEventNotifier {
public:
    // Notices that arrive while disabled are lost, not kept for later, so the list shows exactly
    // what got through.
    void Notify(const MIDISequencer*, MIDISequencerGUIEvent e) override {
        if (enabled) events.push_back(e.GetCode());
    }
    bool GetEnable() const override { return enabled; }
    void SetEnable(bool on) override { enabled = on; }
    std::vector<uint32_t> events;  // codes in order
    bool enabled = true;           // records while set
};

TEST(MIDISequencer, PositioningIsSilentAndEndsWithOneNotice) {
    MIDIMultiTrack mt(1);
    mt.SetClksPerBeat(100);
    mt.GetTrack(0)->PutEvent(At(0, Tempo(500000)));
    // Events lie every 50 clocks from 0 to 950. Those on a beat have velocity 1 and those between
    // have velocity 0, which releases the note.
    for (MIDIClockTime t = 0; t < 1000; t += 50)
        mt.GetTrack(0)->PutEvent(At(t, NoteOn(0, 60, t % 100 ? 0 : 1)));
    RecordingNotifier n;
    MIDISequencer seq(&mt, &n);
    // Drops whatever was sent during construction, so that only the positioning is checked.
    n.events.clear();
    // At 500 ms a beat of 100 clocks, 1000 ms is clock 200. Positioning stops before the events
    // there, so the last one delivered is at 150.
    EXPECT_TRUE(seq.GoToTimeMs(1000));  // clock 200
    // The events passed on the way report nothing; the single code 0 comes for the whole move.
    EXPECT_EQ(n.events, std::vector<uint32_t>{0});
    EXPECT_EQ(seq.GetCurrentMIDIClockTime(), 150u);
    EXPECT_TRUE(seq.GoToTimeMs(500));  // back: from zero again
    EXPECT_EQ(seq.GetCurrentMIDIClockTime(), 50u);

    n.events.clear();
    int track;
    MIDITimedBigMessage msg;
    // A note also waits at clock 100, but the marker comes first, so exactly one beat notice is
    // sent.
    seq.GetNextEvent(&track, &msg);  // the marker at 100
    const MIDISequencerGUIEvent beat(MIDISequencerGUIEvent::GROUP_TRANSPORT, 0,
                                     MIDISequencerGUIEvent::GROUP_TRANSPORT_BEAT);
    EXPECT_EQ(n.events, std::vector<uint32_t>{beat.GetCode()});

    // Measures and beats count from 0. With no time signature a measure has four beats, so the
    // target is 4 * 100 + 2 * 100 = 600.
    EXPECT_TRUE(seq.GoToMeasure(1, 2));
    EXPECT_EQ(seq.GetCurrentMIDIClockTime(), 600u);
    MIDIClockTime next;
    seq.GetNextEventTime(&next);
    EXPECT_EQ(next, 650u);  // the note at the marker's clock was delivered too
    // Measure 40 would begin at clock 16000, far beyond the last event at 950, so the search runs
    // to the end of the song and fails.
    EXPECT_FALSE(seq.GoToMeasure(40));
    // The last event is at clock 950, which is 9.5 beats of 0.5 s.
    EXPECT_NEAR(seq.GetMisicDurationInSeconds(), 4.75, 1e-9);
    EXPECT_FALSE(seq.GetNextEventTime(&next));  // the position is kept
}

TEST(MIDISequencer, TextNotifierPrintsTrackZerosValues) {
    MIDIMultiTrack mt(1);
    mt.SetClksPerBeat(96);
    mt.GetTrack(0)->PutEvent(At(0, Tempo(600000)));
    mt.GetTrack(0)->PutEvent(At(0, TimeSig(3, 2)));
    mt.GetTrack(0)->PutEvent(At(96, NoteOn(0, 60, 1)));
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    MIDISequencerGUIEventNotifierText text(f);
    MIDISequencer seq(&mt, &text);
    std::fflush(f);
    // Anything printed during construction lies before this offset and is left out of the
    // comparison.
    const long before = std::ftell(f);
    int track;
    MIDITimedBigMessage msg;
    // The three events are the tempo, the time signature and the beat marker at 96, which precedes
    // the note there. 600000 microseconds a beat prints as 100 beats per minute, and power 2 as
    // denominator 4.
    for (int i = 0; i < 3; ++i) seq.GetNextEvent(&track, &msg);
    std::string out(std::ftell(f) - before, '\0');
    // C requires a repositioning between writing to a stream and reading from it, so this seek
    // does more than find the start.
    std::fseek(f, before, SEEK_SET);
    ASSERT_EQ(std::fread(out.data(), 1, out.size(), f), out.size());
    std::fclose(f);
    EXPECT_EQ(out,
              "GUI EVENT: G=1, SG=0, ITEM=1\nTEMPO: 100.00\n"
              "GUI EVENT: G=1, SG=0, ITEM=2\nTIMESIG: 3/4\n"
              "GUI EVENT: G=2, SG=0, ITEM=3\nMEAS   0 BEAT   1\n");
}

}  // namespace
