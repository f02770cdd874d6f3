// Song generation through the library's own writer.
#include "SongGenerator.h"

#include "MidiTestSupport.h"

using namespace tonwell;

namespace midibench {

namespace {

constexpr int kDivision = 480;
constexpr int kNotesPerMinute = 3000;

void Put(MIDITrack& t, MIDIClockTime time, const MIDIMessage& m) {
    t.PutEvent(MIDITimedBigMessage(MIDITimedMessage(m, time)));
}

// Tempo changes every 16 bars around 120 beats per minute, in 4/4.
void FillConductor(MIDITrack& t, MIDIClockTime length) {
    t.PutTextEvent(0, META_TRACK_NAME, "Conductor");
    MIDIMessage m;
    m.SetTimeSig(4, 2);
    Put(t, 0, m);
    // Both counters share one type. A change falls every 16 * 4 * 480 = 30720 ticks, and the tempo
    // cycles through 500000, 480000 and so on down to 420000 microseconds a beat, about 120 to 143
    // beats per minute.
    for (MIDIClockTime time = 0, i = 0; time < length; time += 16 * 4 * kDivision, ++i) {
        m.SetTempo(500000 - (i % 5) * 20000);
        Put(t, time, m);
    }
}

// One channel's part: program, volume, pan, then notes with a bend or a controller now and then.
int FillChannel(MIDITrack& t, int ch, int notes, MIDIClockTime length) {
    t.PutTextEvent(0, META_TRACK_NAME, "Part");
    MIDIMessage m;
    m.SetProgramChange(ch, ch * 7 % 128);
    Put(t, 0, m);
    m.SetControlChange(ch, C_MAIN_VOLUME, 100);
    Put(t, 0, m);
    m.SetPan(ch, (ch - 8) / 8.0);
    Put(t, 0, m);
    // Whole ticks, rounded down, so the part ends within the length; notes must not be 0. One
    // minute gives 57600 / 187 = 308.
    const MIDIClockTime step = length / notes;
    for (int i = 0; i < notes; ++i) {
        const MIDIClockTime time = i * step;
        // Steps of 5 modulo 24 visit all 24 pitches before one repeats: 35 to 58 on channel 9, 48
        // to 71 elsewhere.
        const int note = (ch == 9 ? 35 : 48) + (i * 5 + ch * 3) % 24;
        if (i % 16 == 0) {
            m.SetPitchBend(ch, static_cast<short>((i % 7) * 500 - 1500));
            Put(t, time, m);
        }
        if (i % 24 == 0) {
            m.SetControlChange(ch, 11, 90 + i % 30);
            Put(t, time, m);
        }
        m.SetNoteOn(ch, note, 70 + i % 50);
        Put(t, time, m);
        // A note-on with velocity 0 is MIDI's note-off. With a step of 308 it falls 231 ticks in,
        // before the next note starts; the sounding velocities stay within 70 to 119.
        m.SetNoteOn(ch, note, 0);
        Put(t, time + step * 3 / 4, m);
    }
    return notes;
}

// The song with the bytes of the multitrack written as a file (none when the writer fails).
Song Written(MIDIMultiTrack& mt, Song song) {
    std::vector<char> buffer(1 << 23);
    MIDIFileWriteStreamBuffer out(buffer.data(), static_cast<int>(buffer.size()));
    MIDIFileWriteMultiTrack writer(&mt, &out);
    // On failure the bytes stay empty, which is how callers detect it; the note count is kept
    // either way.
    if (writer.Write(mt.GetNumTracks(), kDivision))
        song.bytes.assign(buffer.begin(), buffer.begin() + out.GetSize());
    return song;
}

}  // namespace

Song GenerateSong(int minutes) {
    const MIDIClockTime length = static_cast<MIDIClockTime>(minutes) * 120 * kDivision;  // at about 120 bpm
    // Rounds down: one minute gives 187 notes a channel, 2992 in all, so the total is summed from
    // what FillChannel returns.
    const int notesPerChannel = kNotesPerMinute * minutes / 16;
    MIDIMultiTrack mt(17);
    mt.SetClksPerBeat(kDivision);
    FillConductor(*mt.GetTrack(0), length);
    Song song{{}, 0};
    for (int ch = 0; ch < 16; ++ch)
        song.notes += FillChannel(*mt.GetTrack(ch + 1), ch, notesPerChannel, length);
    return Written(mt, song);
}

Song GenerateWideSong(int tracks) {
    MIDIMultiTrack mt(tracks);
    mt.SetClksPerBeat(kDivision);
    Song song{{}, 0};
    MIDIMessage m;
    for (int t = 0; t < tracks; ++t) {
        // Track 17, for example, gets channel 1, note 65 and start 480; its two notes begin at 480
        // and 720 and last 120 ticks each.
        const int ch = t % 16, note = 48 + t % 24;
        const MIDIClockTime start = static_cast<MIDIClockTime>(t % 16) * kDivision;
        for (int i = 0; i < 2; ++i, ++song.notes) {
            m.SetNoteOn(ch, note + i, 80);
            Put(*mt.GetTrack(t), start + i * kDivision / 2, m);
            m.SetNoteOn(ch, note + i, 0);
            Put(*mt.GetTrack(t), start + i * kDivision / 2 + kDivision / 4, m);
        }
    }
    return Written(mt, song);
}

}  // namespace midibench
