// Song reading for the asset checks, through the game's packed-file reader and MIDI library.
#include "SongNotes.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "AppContext.h"
#include "midi/MIDIFileRead.h"
#include "midi/MIDIFileReadMultiTrack.h"
#include "midi/MIDIFileReadStreamBuffer.h"

namespace assets {

namespace {

// The song's file bytes: the packed twin's payload, else the plain MIDI file.
std::vector<uint8_t> songBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    // Guards the subtraction below, which is unsigned and would wrap for a shorter path.
    if (path.size() < 4) return bytes;
    std::string stem = path.substr(0, path.size() - 4);
    // Either extension leads to the same pair: "qizi.sht" and "qizi.mid" both try "qizi.sht"
    // first, and the MIDI file is read only when that yields no bytes.
    if (AppContext::readPackedDataFromAsset(stem + ".sht", bytes) > 0) return bytes;
    AppContext::readDataFromAsset(stem + ".mid", bytes);
    return bytes;
}

}  // namespace

SongNotes readSong(const std::string& path) {
    SongNotes notes;
    std::vector<uint8_t> bytes = songBytes(path);
    // Leaves parsed false, so an unreadable song is reported by melodyProblem as one that does not
    // parse.
    if (bytes.empty()) return notes;
    // The reader's stream takes over a malloc'd block, as in the game.
    void* block = std::malloc(bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    tonwell::MIDIFileReadStreamBuffer stream(block, bytes.size());
    tonwell::MIDIMultiTrack multitrack;
    tonwell::MIDIFileReadMultiTrack sink(&multitrack);
    tonwell::MIDIFileRead reader(&stream, &sink);
    notes.parsed = reader.Parse();
    for (int t = 0; t < multitrack.GetNumTracks(); ++t) {
        const tonwell::MIDITrack* track = multitrack.GetTrack(t);
        for (int e = 0; e < track->GetNumEvents(); ++e) {
            const tonwell::MIDITimedBigMessage* message = track->GetEvent(e);
            // In MIDI a note-on with velocity 0 ends a note, so counting it would make silent
            // channels look played.
            if (!message->IsNoteOn() || message->GetVelocity() == 0) continue;
            ++notes.channel[message->GetChannel()];
            ++notes.total;
            if (t == 1) ++notes.trackOne;
        }
    }
    return notes;
}

std::string melodyProblem(const SongNotes& song, int melodyCode) {
    if (!song.parsed) return "does not parse";
    if (song.total == 0) return "has no notes";
    // 98 and 99 must be handled before the modulo below, which would turn them into channel
    // indexes beyond 15.
    if (melodyCode == 98) return "";
    if (melodyCode == 99) return song.trackOne > 0 ? "" : "has no notes in track 1";
    int channel = melodyCode % 100;
    if (channel > 15 || song.channel[channel] == 0)
        return "has no notes on channel index " + std::to_string(channel);
    // Code 305 gives channel 5 from its last two digits and second channel 305 / 100 = 3. Digits
    // from ten thousand up are dropped, and a second index of 0 means there is none to check.
    int second = melodyCode > 100 ? melodyCode % 10000 / 100 % 100 : 0;
    if (second > 15 || (second > 0 && song.channel[second] == 0))
        return "has no notes on second channel index " + std::to_string(second);
    return "";
}

}  // namespace assets
