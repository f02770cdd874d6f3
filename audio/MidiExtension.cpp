// The synth-clip maker: writes a note or a chord as a tiny Standard MIDI File in memory.
#include "MidiExtension.h"

#include <algorithm>

#include "midi/MIDIFileWriteMultiTrack.h"
#include "midi/MIDIFileWriteStreamBuffer.h"
#include "midi/MIDIMultiTrack.h"

namespace {

constexpr int kDrumChannel = 9;
constexpr int kBankSelectFine = 32;  // control change: bank select, second byte
// The longest time a four-byte variable-length number holds.
constexpr long kLongestClock = 0x0FFFFFFF;

// Clips must hold valid MIDI data bytes: louder velocities and instrument ids above 127 are cut.
unsigned char dataByte(int value) {
    return static_cast<unsigned char>(std::clamp(value, 0, 127));
}

// Channel of note i of a chord: one each, 9 skipped.
unsigned char chordChannel(int i) {
    return static_cast<unsigned char>(i < kDrumChannel ? i : i + 1);
}

void put(tonwell::MIDITrack& track, const tonwell::MIDIMessage& message, long clock) {
    track.PutEvent(
        tonwell::MIDITimedMessage(message, tonwell::MIDIClockTime(std::clamp(clock, 0L, kLongestClock))));
}

}  // namespace

void MidiExtension::addNote(int note, int velocity, int program, long durationMs, int channel) {
    if (noteCount < kMaxNotes) notes[size_t(noteCount++)] = {note, velocity, program, durationMs, channel};
}

std::vector<uint8_t> MidiExtension::addNoteEnd() const {
    if (noteCount == 0) return {};
    return writeClip(std::span(notes.data(), size_t(noteCount)));
}

std::vector<uint8_t> MidiExtension::parseMidi(int note, int velocity, int program, long durationMs,
                                              int channel) const {
    ClipNote one{note, velocity, program, durationMs, channel};
    return writeClip(std::span(&one, 1));
}

std::vector<uint8_t> MidiExtension::writeClip(std::span<const ClipNote> clipNotes) {
    int count = int(clipNotes.size());
    tonwell::MIDIMultiTrack tracks(count, true);
    tracks.SetClksPerBeat(kDivision);
    for (int i = 0; i < count; ++i) {
        const ClipNote& n = clipNotes[size_t(i)];
        tonwell::MIDITrack& track = *tracks.GetTrack(i);
        bool drum = n.channel == kDrumChannel;
        unsigned char channel = drum ? kDrumChannel : chordChannel(i);
        tonwell::MIDIMessage message;
        message.SetTimeSig(4, 4, 24, 8);
        put(track, message, 0);
        message.SetTempo(kTempo);
        put(track, message, 0);
        if (drum) {
            message.SetControlChange(channel, kBankSelectFine, 0);
        } else {
            message.SetProgramChange(channel, dataByte(n.program));
        }
        put(track, message, 0);
        message.SetNoteOn(channel, dataByte(n.note), dataByte(n.velocity));
        put(track, message, 0);
        message.SetNoteOff(channel, dataByte(n.note), dataByte(n.velocity));
        put(track, message, n.durationMs);
    }
    std::vector<uint8_t> clip(kClipCapacity);
    tonwell::MIDIFileWriteStreamBuffer out(reinterpret_cast<char*>(clip.data()), kClipCapacity);
    if (!tonwell::MIDIFileWriteMultiTrack(&tracks, &out).Write(count, kDivision)) return {};
    clip.resize(size_t(out.GetSize()));
    return clip;
}
