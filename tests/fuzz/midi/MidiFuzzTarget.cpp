// Fuzz entry of the MIDI library: reads arbitrary bytes into a multitrack, walks it with the sequencer,
// writes it back and checks that reading the written file gives the same events.
#include <cmath>
#include <cstdint>

#include "MidiTestSupport.h"
#include "midi/MIDIParser.h"
#include "midi/MIDISequencer.h"

using namespace tonwell;

namespace {

long CountEvents(const MIDIMultiTrack& mt) {
    long n = 0;
    for (int i = 0; i < mt.GetNumTracks(); ++i) n += mt.GetTrack(i)->GetNumEvents();
    return n;
}

// The importer's walk (25 ms steps up to 10 minutes, skipping the empty ones), then a plain walk by
// clocks, then a measure search; the walks share a budget, since beat markers may come every clock.
void Walk(MIDIMultiTrack& mt) {
    MIDISequencer seq(&mt);
    long budget = 8 * CountEvents(mt) + 10000;
    int track;
    MIDITimedBigMessage msg;
    double next;
    seq.GoToTimeMs(0);
    for (double step = 0; budget > 0 && step < 600000 && seq.GetNextEventTimeMs(&next);) {
        if (next > step) {
            step += 25 * std::ceil((next - step) / 25);
            continue;
        }
        seq.GetNextEvent(&track, &msg);
        --budget;
    }
    seq.GoToZero();
    while (budget-- > 0 && seq.GetNextEvent(&track, &msg)) {
    }
    seq.GoToMeasure(2, 1);
}

// Some of the track operations nothing in the game calls.
void Shuffle(const MIDIMultiTrack& mt) {
    MIDITrack merged;
    merged.ClearAndMerge(mt.GetTrack(0), mt.GetTrack(1));
    merged.RemoveIdenticalEvents(3);
    char text[MIDIMessage::kTextSize];
    for (int i = 0; i < merged.GetNumEvents(); ++i) merged.GetEvent(i)->MsgToText(text);
}

// Whether track `b`, read back from a written `a`, holds a's events up to its first data end, closed by one.
bool SameEvents(const MIDITrack& a, const MIDITrack& b) {
    int n = 0;
    while (n < a.GetNumEvents() && !a.GetEvent(n)->IsDataEnd()) ++n;
    if (b.GetNumEvents() != n + 1) return false;
    for (int i = 0; i < n; ++i)
        if (!(*a.GetEvent(i) == *b.GetEvent(i))) return false;
    const MIDIClockTime end = n < a.GetNumEvents() ? a.GetEvent(n)->GetTime() : a.GetLastEventTime();
    return b.GetEvent(n)->IsDataEnd() && b.GetEvent(n)->GetTime() == end;
}

void RoundTrip(const MIDIMultiTrack& mt, size_t inputSize) {
    for (int i = 0; i < mt.GetNumTracks(); ++i)
        if (mt.GetTrack(i)->GetNumEvents() >= 510 * MIDITrack::kChunkSize) return;  // no room for the end
    const miditest::Bytes written =
        miditest::Write(mt, mt.GetNumTracks(), static_cast<int>(4 * inputSize + 1024));
    if (written.empty()) return;  // tracks out of time order
    MIDIMultiTrack again(1);
    if (!miditest::Read(written, &again).ok) __builtin_trap();
    if (again.GetNumTracks() != mt.GetNumTracks() || again.GetClksPerBeat() != mt.GetClksPerBeat())
        __builtin_trap();
    for (int i = 0; i < mt.GetNumTracks(); ++i)
        if (!SameEvents(*mt.GetTrack(i), *again.GetTrack(i))) __builtin_trap();
}

void LiveParse(const uint8_t* data, size_t size) {
    MIDIParser parser(64);
    MIDIMessage msg;
    for (size_t i = 0; i < size; ++i) parser.Parse(data[i], &msg);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LiveParse(data, size);
    MIDIMultiTrack mt(1);
    if (!miditest::Read(data, size, &mt).ok) return 0;
    Walk(mt);
    Shuffle(mt);
    RoundTrip(mt, size);
    return 0;
}
