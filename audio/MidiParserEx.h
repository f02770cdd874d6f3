// The song importer: turns a Standard MIDI File into the note events of a song, finding its melody channel
// when asked, and writes recorded performances back out as files.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "MidiChannelAnalyzer.h"
#include "MidiEventMan.h"

namespace tonwell {
class MIDIMultiTrack;
class MIDISequencer;
class MIDITimedBigMessage;
}  // namespace tonwell

class MidiParserEx {
public:
    static constexpr int kChannelSlots = 40;  // per-channel tables; MIDI itself has 16 channels

    MidiParserEx() = default;
    MidiParserEx(const MidiParserEx&) = delete;
    MidiParserEx& operator=(const MidiParserEx&) = delete;

    // Imports the song in file with its melody code (98: find the melody), optionally cutting the prelude,
    // for a player of the drum kit when drumMode; 1 on success, 0 when the file does not parse.
    int parseMidiBuffer(std::span<const uint8_t> file, int melodyCode, bool skipPrelude, bool drumMode);

    // Channels that had a note or a program change.
    int getChannelCount() const;

    // The n-th of those channels in ascending order, -1 when there are fewer.
    int getChannelValue(int n) const;

    // The last program set on channel (0 when none).
    int getChannelInstrument(int channel) const;

    // The melody detection's verdict on channel; false when no detection has run.
    bool isMelodyChannel(int channel) const;

    // Channel of the last note stored from track, -1 when none or no such track.
    int getTrackChannel(int track) const;

    // Tracks of the file as read.
    int getTracksCount() const { return trackCount; }

    // The melody as a recording file (the drum kit's when drumKit); empty when there is no melody note or
    // the writer fails.
    std::vector<uint8_t> saveCurrentEventListToMidi(bool drumKit) const;

    // The imported song.
    MidiEventMan& getEventMan() { return eventMan; }
    const MidiEventMan& getEventMan() const { return eventMan; }

    // Time in ms of the first beat after the start, 0 when there is none.
    int getFirstBeatTime() const { return firstBeatTime; }

    // The last tempo read in microseconds per quarter note, 0 when none.
    int getTempo() const { return tempo; }

    // Beats per minute of the last tempo read (120 when none).
    int getBpm() const { return bpm; }

    // The melody channel of the last import, or 99 when track 1 is the melody.
    int getMelodyChannel() const { return melodyChannel; }

    // The second melody channel of the last import, -1 for none.
    int getSecondMelodyChannel() const { return secondMelodyChannel; }

    // The answer of the last melody detection.
    int getDetectedChannel() const { return detectedChannel; }

private:
    // Handles one event of a walk, at ms from the start, from track.
    using Handler = void (MidiParserEx::*)(int track, const tonwell::MIDITimedBigMessage& message, int ms);

    // A walk as the sequencer delivered it, so the import after a detection replays it instead of walking
    // the song a second time.
    struct SongWalk;

    // Puts the song state back to that of an empty song.
    void resetSongState();

    // The detection walk: feeds every note to the analyzer; the answer lands in detectedChannel. The walk
    // is kept in `walk`.
    void parseMidiAndFindMelodyEx(tonwell::MIDIMultiTrack& song, SongWalk& walk);

    // The import walk: stores the song's notes in the event manager; from `walk` when one was kept.
    void parseMidi(tonwell::MIDIMultiTrack& song, const SongWalk* walk);

    // Walks the song in 25 ms steps for at most 10 minutes, keeping what it hands out in `record` when
    // given; false when it was cut short.
    bool playDumpSequencer(tonwell::MIDISequencer& sequencer, Handler handle, SongWalk* record);

    // Hands out a kept walk's events again, step by step as the walk did; false when it was cut short.
    bool replayWalk(const SongWalk& walk, Handler handle);

    // Takes beat, program, tempo and volume from an event; true when it was one of those.
    bool updateSongState(const tonwell::MIDITimedBigMessage& message, int ms);

    // The import walk's handler: notes become events, time signatures are printed.
    void importEvent(int track, const tonwell::MIDITimedBigMessage& message, int ms);

    // The detection walk's handler: notes go to the analyzer, nothing is stored.
    void detectEvent(int track, const tonwell::MIDITimedBigMessage& message, int ms);

    // Gives a note its role, raising melody notes an octave up when the song asks.
    void assignRole(MidiEvent& event, int track) const;

    // True for drum notes the game does not use and notes raised beyond MIDI's range.
    static bool isDropped(const MidiEvent& event);

    MidiEventMan eventMan;                            // receives the song
    int firstBeatTime = 0;                            // ms of the first beat marker after 0
    int tempo = 0;                                    // the last tempo read, µs per quarter note
    std::array<int, kChannelSlots> channelProgram{};  // last program change per channel
    std::array<bool, kChannelSlots> channelUsed{};    // the channel had a note or a program change
    std::array<int, kChannelSlots> channelVolume{};   // last controller-7 value per channel
    int trackCount = 0;                               // tracks of the file as read
    std::vector<int> trackChannel;                    // channel of the last note stored per track
    int melodyChannel = 0;                            // the melody channel, or 99: track 1 is the melody
    int secondMelodyChannel = -1;                     // second melody channel, -1 for none
    int bpm = 120;                                    // beats per minute of the last tempo read
    std::unique_ptr<MidiChannelAnalyzer> analyzer;    // made by the first detection
    int detectedChannel = 0;                          // the analyzer's answer of the last detection
    bool skipPrelude = false;                         // cut the prelude after import
    bool octaveUp = false;                            // melody notes are raised by 12
    bool drumMode = false;                            // the player plays the drum kit
};
