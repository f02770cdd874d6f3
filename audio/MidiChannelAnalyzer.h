// Melody detection: watches every channel's notes through a song's walk and names the channel that
// carries the tune.
#pragma once

#include <vector>

#include "MidiChannelInfo.h"

class MidiChannelAnalyzer {
public:
    static constexpr int kMaxChannels = 100;  // channels watched; later ones are ignored

    // Forgets every channel before a new walk.
    void beginAddNotes();

    // Counts a note of channel, watching the channel from its first note on with program.
    void addNote(int channel, int note, int program);

    // Closes the 25 ms slice of every channel watched, and `slices` - 1 empty ones after it.
    void addNoteEnd(int slices = 1);

    // Decides the melody channel once the walk is over.
    void endAllNotes();

    // The channel endAllNotes chose: the best qualifying one, 0 when none qualifies, the only one when a
    // single channel plays, 99 (track 1) when none plays.
    int getMelodyChannel() const { return melodyChannel; }

    // True when channel was watched and looks like a melody.
    bool isMelodayChannel(int channel) const;

private:
    // Index of channel's info, -1 when it has not played.
    int indexOf(int channel) const;

    // Closes into info the slices the walk closed since info's last note.
    void settle(MidiChannelInfo& info) const;

    // Of the qualifying channels the one with the highest top note, then the highest bottom note, the
    // earliest on a full tie; null when none qualifies.
    const MidiChannelInfo* whoIsMelody() const;

    std::vector<MidiChannelInfo> channels;  // in order of first note
    int melodyChannel = 0;                  // the answer of the last endAllNotes
    long closedSlices = 0;                  // slices the walk closed; a channel takes them at its next note
};
