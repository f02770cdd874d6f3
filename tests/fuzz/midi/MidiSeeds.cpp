// Writes the MIDI fuzz target's seed corpus: small valid files, most made by our own writer.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "MidiTestSupport.h"
#include "SeedWriter.h"

using namespace tonwell;

namespace {

using miditest::Bytes;

// The callback fills in a fresh message, which is then stamped with t, an absolute clock and not a
// delta from the event before.
MIDITimedBigMessage At(MIDIClockTime t, const std::function<void(MIDIMessage&)>& set) {
    MIDIMessage m;
    set(m);
    return MIDITimedBigMessage(MIDITimedMessage(m, t));
}

void Put(MIDIMultiTrack& mt, int track, const MIDITimedBigMessage& e) {
    mt.GetTrack(track)->PutEvent(e);
}

// The message holds just the status; the data bytes go in a separate buffer of exactly their size,
// which is handed over to the event before the event is put on the track.
void PutSysEx(MIDIMultiTrack& mt, int track, MIDIClockTime t, unsigned char status, const Bytes& data) {
    MIDITimedBigMessage e = At(t, [&](MIDIMessage& m) { m.SetSysEx(status); });
    auto payload = std::make_unique<MIDISystemExclusive>(static_cast<int>(data.size()));
    payload->PutBytes(data.data(), static_cast<int>(data.size()));
    e.SetSysExBuffer(std::move(payload));
    Put(mt, track, e);
}

void Notes(MIDIMultiTrack& mt, int track, int ch, int count, MIDIClockTime step) {
    for (int i = 0; i < count; ++i) {
        // Steps of 7 wrapped at 60 keep notes within 36 to 95: i = 8 gives 92 and i = 9 gives 39.
        // The velocity stays within 64 to 123, since 0 would mean a release.
        const int note = 36 + (i * 7) % 60;
        Put(mt, track, At(i * step, [&](MIDIMessage& m) { m.SetNoteOn(ch, note, 64 + i % 60); }));
        // A note-on with velocity 0 releases the note. With a step of 120 the first note lasts
        // from 0 to 60 and the next starts at 120, so events stay in time order.
        Put(mt, track, At(i * step + step / 2, [&](MIDIMessage& m) { m.SetNoteOn(ch, note, 0); }));
    }
}

// Answers no bytes when a track's events are out of time order, and writeSeeds then refuses the
// seed, so put events on each track by rising time.
Bytes Encode(const MIDIMultiTrack& mt) {
    return miditest::Write(mt, mt.GetNumTracks());
}

Bytes OneNote() {
    MIDIMultiTrack mt(1);
    mt.SetClksPerBeat(96);
    Notes(mt, 0, 0, 1, 96);
    return Encode(mt);
}

Bytes EveryKind() {
    MIDIMultiTrack mt(3);
    mt.SetClksPerBeat(480);
    mt.GetTrack(0)->PutTextEvent(0, META_TRACK_NAME, "Seed song");
    mt.GetTrack(0)->PutTextEvent(0, META_GENERIC_TEXT, "text \xD2quoted\xD3");
    Put(mt, 0, At(0, [](MIDIMessage& m) { m.SetTempo(500000); }));
    Put(mt, 0, At(0, [](MIDIMessage& m) { m.SetTimeSig(3, 2); }));
    Put(mt, 0, At(0, [](MIDIMessage& m) { m.SetKeySig(-2, 1); }));
    Put(mt, 0, At(0, [](MIDIMessage& m) { m.SetMetaEvent(META_CHANNEL_PREFIX, 1, 0); }));
    mt.GetTrack(0)->PutTextEvent(0, META_SEQUENCER_SPECIFIC, "\x41\x10");
    Put(mt, 0, At(960, [](MIDIMessage& m) { m.SetTempo(300000); }));
    Put(mt, 1, At(0, [](MIDIMessage& m) { m.SetProgramChange(1, 24); }));
    Put(mt, 1, At(0, [](MIDIMessage& m) { m.SetControlChange(1, C_MAIN_VOLUME, 100); }));
    Put(mt, 1, At(0, [](MIDIMessage& m) { m.SetPan(1, -0.5); }));
    Put(mt, 1, At(10, [](MIDIMessage& m) { m.SetPitchBend(1, short(1000)); }));
    Put(mt, 1, At(20, [](MIDIMessage& m) { m.SetPolyPressure(1, 60, 30); }));
    Put(mt, 1, At(30, [](MIDIMessage& m) { m.SetChannelPressure(1, 40); }));
    Put(mt, 1, At(40, [](MIDIMessage& m) { m.SetControlChange(1, C_DAMPER, 127); }));
    Put(mt, 1, At(50, [](MIDIMessage& m) { m.SetAllNotesOff(1); }));
    Notes(mt, 2, 2, 8, 120);
    // The notes above end at 7 * 120 + 60 = 900, so these follow in time. The first payload
    // carries its closing 0xF7 byte and the second has none.
    PutSysEx(mt, 2, 1000, SYSEX_START_N, {0x7E, 0x7F, 0x09, 0x01, 0xF7});
    PutSysEx(mt, 2, 1005, SYSEX_START_A, {0x43, 0x10});
    return Encode(mt);
}

Bytes Drums() {
    MIDIMultiTrack mt(1);
    mt.SetClksPerBeat(192);
    for (int i = 0; i < 32; ++i) {
        const int note = i % 4 ? 42 : 36;
        Put(mt, 0, At(i * 48, [&](MIDIMessage& m) { m.SetNoteOn(9, note, 100); }));
        Put(mt, 0, At(i * 48 + 10, [&](MIDIMessage& m) { m.SetNoteOff(9, note, 0); }));
    }
    return Encode(mt);
}

// A time signature and a tempo from the song's parameters, with a few notes.
Bytes Signature(int division, int num, int power, uint32_t tempo) {
    MIDIMultiTrack mt(2);
    mt.SetClksPerBeat(division);
    // The denominator is given as a power of two: 6 and 3 make 6/8, and a power of 9 makes 512.
    Put(mt, 0, At(0, [&](MIDIMessage& m) { m.SetTimeSig(num, power); }));
    Put(mt, 0, At(0, [&](MIDIMessage& m) { m.SetTempo(tempo); }));
    // Four beats in need not be a bar line: in 6/8 at 480 a bar lasts 1440 clocks and this change
    // comes at 1920.
    Put(mt, 0, At(division * 4, [&](MIDIMessage& m) { m.SetTimeSig(2, 1); }));
    Notes(mt, 1, 0, 6, division ? division : 1);
    return Encode(mt);
}

Bytes Recording() {
    MIDIMultiTrack mt(1);
    mt.SetClksPerBeat(105);
    Put(mt, 0, At(0, [](MIDIMessage& m) { m.SetTimeSig(4, 4, 24, 8); }));
    Put(mt, 0, At(0, [](MIDIMessage& m) { m.SetTempo(200000); }));
    Put(mt, 0, At(0, [](MIDIMessage& m) { m.SetProgramChange(9, 128); }));  // the drum kit's program byte
    Put(mt, 0, At(0, [](MIDIMessage& m) { m.SetNoteOn(9, 200, 127); }));
    Put(mt, 0, At(300, [](MIDIMessage& m) { m.SetNoteOff(9, 200, 127); }));
    return Encode(mt);
}

Bytes LongText() {
    MIDIMultiTrack mt(1);
    mt.SetClksPerBeat(96);
    // A length above 127 takes more than one byte in a MIDI file: 300 is written as 0x82 0x2C. The
    // 200 data bytes below pass that limit too.
    mt.GetTrack(0)->PutTextEvent(0, META_GENERIC_TEXT, std::string(300, 'l').c_str());
    PutSysEx(mt, 0, 0, SYSEX_START_N, Bytes(200, 0x11));
    return Encode(mt);
}

Bytes EmptyTracks() {
    MIDIMultiTrack mt(4);
    // The high byte 0xE7 is -25, for 25 frames a second, and 0x28 is 40 clocks a frame, so a clock
    // lasts 1 ms.
    mt.SetClksPerBeat(0xE728);  // a time-code division
    Notes(mt, 3, 15, 2, 40);
    return Encode(mt);
}

// Bytes our writer never makes: junk before the header and running status after a meta event.
Bytes HandMade() {
    // 0x4D is 'M', so a search for the header meets seven false starts before the real MThd.
    Bytes file(7, 0x4D);
    // The header announces 8 bytes rather than the usual 6, so 0xAA and 0xBB have to be skipped.
    // The track length 16 is 5 + 4 + 4 + 3 bytes for its four events; change it along with them.
    const Bytes smf = {'M',  'T',  'h',  'd',  0,    0,    0,    8,    0,   0, 0, 1,
                       0,    96,   0xAA, 0xBB, 'M',  'T',  'r',  'k',  0,   0, 0, 16,
                       0x00, 0xFF, 0x01, 0x01, 'a',  0x00, 0x01, 0x01, 'b',  // second text by running status
                       0x00, 0x90, 0x3C, 0x40, 0x60, 0x3C, 0x00};
    file.insert(file.end(), smf.begin(), smf.end());
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    // The seeds are all built before the call, then checked and written in this order; a refused
    // one leaves those before it on disk and the rest unwritten.
    return fuzzseeds::writeSeeds(argc, argv,
                                 {
                                     {"one_note.mid", OneNote()},
                                     {"every_kind.mid", EveryKind()},
                                     {"drums.mid", Drums()},
                                     {"six_eight.mid", Signature(480, 6, 3, 400000)},
                                     {"tiny_division.mid", Signature(1, 4, 7, 100)},
                                     {"power_nine.mid", Signature(96, 4, 9, 0)},
                                     {"recording.mid", Recording()},
                                     {"long_text.mid", LongText()},
                                     {"empty_tracks.mid", EmptyTracks()},
                                     {"hand_made.mid", HandMade()},
                                 },
                                 [](const Bytes& bytes) {  // seeds must be whole files
                                     MIDIMultiTrack check;
                                     return miditest::Read(bytes, &check).ok;
                                 });
}
