// The song importer: turns a Standard MIDI File into the note events of a song, finding its melody channel
// when asked, and writes recorded performances back out as files.
#include "MidiParserEx.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MelodyCode.h"
#include "RecordingWriter.h"
#include "midi/MIDIFileRead.h"
#include "midi/MIDIFileReadMultiTrack.h"
#include "midi/MIDIFileReadStreamBuffer.h"
#include "midi/MIDISequencer.h"

namespace {

constexpr double kStepMs = 25;              // the walk takes events in steps of this length
constexpr double kWalkEndMs = 600000;       // songs are cut after 10 minutes
constexpr long kWalkEventBudget = 2000000;  // events and beat markers a walk hands out at most
constexpr int kMessageBufferBytes = 8192;   // longest meta or system-exclusive data kept
constexpr int kDefaultBpm = 120;            // a song's tempo until it sets one
constexpr int kFullVolume = 127;            // a channel's volume until it sets one
constexpr int kDrumChannel = 9;
constexpr int kOctave = 12;
constexpr int kHighestNote = 127;
constexpr int kMicrosecondsPerMinute = 60000000;

// Reads file into song; false when it does not parse.
bool readSong(std::span<const uint8_t> file, tonwell::MIDIMultiTrack& song) {
    // The stream takes over a block of the C allocator.
    void* block = std::malloc(file.empty() ? 1 : file.size());
    if (!block) return false;
    if (!file.empty()) std::memcpy(block, file.data(), file.size());
    tonwell::MIDIFileReadStreamBuffer stream(block, file.size());
    tonwell::MIDIFileReadMultiTrack sink(&song);
    return tonwell::MIDIFileRead(&stream, &sink, kMessageBufferBytes).Parse();
}

}  // namespace

struct MidiParserEx::SongWalk {
    // One event handed out.
    struct Delivery {
        int step;                              // the 25 ms step it came in
        int track;                             // its track
        int ms;                                // its time
        tonwell::MIDITimedBigMessage message;  // the event
    };
    std::vector<Delivery> deliveries;  // in the order handed out
    int steps = 0;                     // steps begun
    bool whole = false;                // the walk reached the song's end
};

int MidiParserEx::parseMidiBuffer(std::span<const uint8_t> file, int melodyCode, bool skip, bool drum) {
    skipPrelude = skip;
    drumMode = drum;
    // The tracks grow as the file's own turn up, never to a count its header claims.
    tonwell::MIDIMultiTrack song(0, true);
    bool parsed = readSong(file, song);
    trackCount = song.GetNumTracks();
    trackChannel.assign(size_t(trackCount), -1);
    SongWalk walk;
    bool detected = parsed && melodyCode == MelodyCode::kDetect;
    if (detected) {
        parseMidiAndFindMelodyEx(song, walk);
        melodyChannel = detectedChannel;
        secondMelodyChannel = -1;
        octaveUp = false;
    } else {
        MelodyCode code = MelodyCode::decode(melodyCode);
        melodyChannel = code.channel;
        secondMelodyChannel = code.secondChannel;
        octaveUp = code.octaveUp;
    }
    resetSongState();
    if (!parsed) return 0;
    parseMidi(song, detected ? &walk : nullptr);
    return 1;
}

void MidiParserEx::resetSongState() {
    channelProgram.fill(0);
    channelUsed.fill(false);
    channelVolume.fill(kFullVolume);
    eventMan.removeAllEvent();
    bpm = kDefaultBpm;
    tempo = 0;
    firstBeatTime = 0;
}

void MidiParserEx::parseMidiAndFindMelodyEx(tonwell::MIDIMultiTrack& song, SongWalk& walk) {
    resetSongState();
    if (!analyzer) analyzer = std::make_unique<MidiChannelAnalyzer>();
    analyzer->beginAddNotes();
    tonwell::MIDISequencer sequencer(&song);
    // Every event once, and a beat marker or so per beat.
    size_t events = 0;
    for (int i = 0; i < song.GetNumTracks(); ++i) events += size_t(song.GetTrack(i)->GetNumEvents());
    walk.deliveries.reserve(events + events / 4);
    playDumpSequencer(sequencer, &MidiParserEx::detectEvent, &walk);
    analyzer->endAllNotes();
    detectedChannel = analyzer->getMelodyChannel();
}

void MidiParserEx::parseMidi(tonwell::MIDIMultiTrack& song, const SongWalk* walk) {
    bool whole = false;
    if (walk) {
        whole = replayWalk(*walk, &MidiParserEx::importEvent);
    } else {
        tonwell::MIDISequencer sequencer(&song);
        whole = playDumpSequencer(sequencer, &MidiParserEx::importEvent, nullptr);
    }
    if (whole && skipPrelude) eventMan.skipPrelude();
}

bool MidiParserEx::replayWalk(const SongWalk& walk, Handler handle) {
    // The steps up to each event's own are closed together: nothing happens between them.
    int closed = 0;
    for (const SongWalk::Delivery& delivery : walk.deliveries) {
        if (analyzer) analyzer->addNoteEnd(delivery.step + 1 - closed);
        closed = delivery.step + 1;
        (this->*handle)(delivery.track, delivery.message, delivery.ms);
    }
    if (analyzer) analyzer->addNoteEnd(walk.steps - closed);
    return walk.whole;
}

bool MidiParserEx::playDumpSequencer(tonwell::MIDISequencer& sequencer, Handler handle, SongWalk* record) {
    sequencer.GoToTimeMs(0);
    double next = 0;
    if (record) record->whole = true;
    if (!sequencer.GetNextEventTimeMs(&next)) return true;
    if (record) record->whole = false;
    // A tiny division at a fast tempo can bring a beat marker every microsecond: the budget ends such a
    // walk in bounded time.
    long budget = kWalkEventBudget;
    int track = 0;
    tonwell::MIDITimedBigMessage message;
    int steps = 0;
    for (double step = 0; step < kWalkEndMs; step += kStepMs, ++steps) {
        if (record) record->steps = steps + 1;
        if (analyzer) analyzer->addNoteEnd();
        while (next <= step) {
            if (budget-- == 0) return false;
            sequencer.GetNextEvent(&track, &message);
            int ms = int(sequencer.GetCurrentTimeInMs());
            (this->*handle)(track, message, ms);
            if (record) record->deliveries.push_back({steps, track, ms, std::move(message)});
            if (sequencer.GetNextEventTimeMs(&next)) continue;
            if (record) record->whole = true;
            return true;
        }
    }
    return false;
}

bool MidiParserEx::updateSongState(const tonwell::MIDITimedBigMessage& message, int ms) {
    int channel = message.GetChannel();
    if (message.IsBeatMarker()) {
        if (firstBeatTime == 0) firstBeatTime = ms;
    } else if (message.IsProgramChange()) {
        channelProgram[size_t(channel)] = message.GetPGValue();
        channelUsed[size_t(channel)] = true;
    } else if (message.IsTempo()) {
        tempo = int(message.GetTempo());
        // A tempo of 0 means nothing playable: keep the default.
        bpm = tempo > 0 ? kMicrosecondsPerMinute / tempo : kDefaultBpm;
    } else if (message.IsControlChange() && message.GetController() == tonwell::C_MAIN_VOLUME) {
        channelVolume[size_t(channel)] = message.GetControllerValue();
    } else {
        return false;
    }
    return true;
}

void MidiParserEx::detectEvent(int, const tonwell::MIDITimedBigMessage& message, int ms) {
    if (updateSongState(message, ms) || !message.IsNoteOn()) return;
    // Note-ons of velocity 0 count as notes too.
    int channel = message.GetChannel();
    analyzer->addNote(channel, message.GetNote(), channelProgram[size_t(channel)]);
}

void MidiParserEx::importEvent(int track, const tonwell::MIDITimedBigMessage& message, int ms) {
    if (updateSongState(message, ms)) return;
    if (message.IsTimeSig()) {
        std::printf("SigDenominator: %d, :DenominatorPower: %d\n", message.GetTimeSigDenominator(),
                    message.GetTimeSigDenominatorPower());
        std::printf("Numerator: %d, :byte1: %d\n", message.GetTimeSigNumerator(), message.GetMetaType());
        return;
    }
    if (!message.IsNoteOn() && !message.IsNoteOff()) return;
    int channel = message.GetChannel();
    channelUsed[size_t(channel)] = true;
    bool on = message.IsNoteOn() && message.GetVelocity() > 0;
    auto* event = new MidiEvent(on ? MidiEvent::NoteOn : MidiEvent::NoteOff);
    event->time = ms;
    event->channel = channel;
    event->note = message.GetNote();
    event->velocity = message.GetVelocity();
    event->program = channelProgram[size_t(channel)];
    event->volume = channelVolume[size_t(channel)];
    assignRole(*event, track);
    if (isDropped(*event) || !eventMan.insertEvent(event)) {
        event->release();
        return;
    }
    if (size_t(track) < trackChannel.size()) trackChannel[size_t(track)] = channel;
}

void MidiParserEx::assignRole(MidiEvent& event, int track) const {
    int channel = event.channel;
    bool melody = channel == melodyChannel || (secondMelodyChannel > 0 && channel == secondMelodyChannel) ||
                  (drumMode && channel == kDrumChannel);
    if (melody) {
        // A drum-kit player taps the drums; the melody channel then only accompanies.
        event.role = drumMode && channel != kDrumChannel ? NoteRoleDrumMelody : NoteRoleMelody;
        event.program = 0;
        if (octaveUp && channel != kDrumChannel) event.note += kOctave;
        event.checkIfBeatble();
    } else if (melodyChannel != MelodyCode::kTrackOne) {
        event.role = NoteRoleAccompaniment;
    } else if (track == 1) {
        event.role = NoteRoleTrackMelody;
        event.program = 0;
        if (octaveUp) event.note += kOctave;
    } else {
        event.role = NoteRoleOtherTrack;
    }
}

bool MidiParserEx::isDropped(const MidiEvent& event) {
    // Raised past MIDI's range, the note can be neither sounded nor written back.
    if (event.note > kHighestNote) return true;
    if (event.channel != kDrumChannel) return false;
    // Hi-hats and the kit above the crash cymbal (but the second crash) would crowd the lanes.
    return event.note == 42 || event.note == 44 || (event.note > 52 && event.note != 57);
}

int MidiParserEx::getChannelCount() const {
    int count = 0;
    for (bool used : channelUsed) count += used;
    return count;
}

int MidiParserEx::getChannelValue(int n) const {
    for (int channel = 0; channel < kChannelSlots; ++channel) {
        if (channelUsed[size_t(channel)] && n-- == 0) return channel;
    }
    return -1;
}

int MidiParserEx::getChannelInstrument(int channel) const {
    return channel >= 0 && channel < kChannelSlots ? channelProgram[size_t(channel)] : 0;
}

bool MidiParserEx::isMelodyChannel(int channel) const {
    return analyzer && analyzer->isMelodayChannel(channel);
}

int MidiParserEx::getTrackChannel(int track) const {
    return track >= 0 && size_t(track) < trackChannel.size() ? trackChannel[size_t(track)] : -1;
}

std::vector<uint8_t> MidiParserEx::saveCurrentEventListToMidi(bool drumKit) const {
    return writeRecording(*eventMan.getMelodyList(), drumKit);
}
