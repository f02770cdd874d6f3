// The synth-clip maker: writes a note or a chord as a tiny Standard MIDI File in memory.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class MidiExtension {
public:
    static constexpr int kMaxNotes = 15;        // notes a chord clip holds; later ones are dropped
    static constexpr int kDivision = 105;       // clocks per quarter note
    static constexpr int kTempo = 200000;       // microseconds per quarter note
    static constexpr int kClipCapacity = 1024;  // bytes a clip may take

    // Starts a new chord.
    void addNoteBegin() { noteCount = 0; }

    // Adds a note to the chord while it holds fewer than kMaxNotes; channel 9 makes it a drum note.
    void addNote(int note, int velocity, int program, long durationMs, int channel);

    // Notes in the chord.
    int getNoteCount() const { return noteCount; }

    // The chord clip: note i on its own track and channel; empty when the chord has no note.
    std::vector<uint8_t> addNoteEnd() const;

    // The clip of one note, on channel 0 (or 9 for a drum note).
    std::vector<uint8_t> parseMidi(int note, int velocity, int program, long durationMs, int channel) const;

private:
    // One note of a clip.
    struct ClipNote {
        int note;         // MIDI note
        int velocity;     // MIDI velocity, may exceed 127
        int program;      // General MIDI program, may exceed 127
        long durationMs;  // written as clocks of the same value
        int channel;      // 9 for a drum note; other values only say "not a drum"
    };

    // The clip of notes, one track each; empty when it does not fit.
    static std::vector<uint8_t> writeClip(std::span<const ClipNote> notes);

    std::array<ClipNote, kMaxNotes> notes{};  // the chord being built
    int noteCount = 0;                        // notes of it held
};
