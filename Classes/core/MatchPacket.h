// The duel packet exchanged by the two players of a match, and its payloads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A note one player played, for the other to play too.
struct SingleNote {
    int note = 0;        // MIDI note number
    int velocity = 0;    // key velocity
    int instrument = 0;  // instrument id that plays it
    int duration = 0;    // length in ms
};

// The song the host of a duel starts.
struct MPPlaySong {
    int melody = 0;    // the song's melody code
    std::string path;  // the song's local path
};

// Header fields of a packet; little-endian 32-bit words: magic, type, three arguments, then the payload.
struct MatchPacket {
    static constexpr int32_t kMagic = 0x00232133;
    static constexpr size_t kHeaderSize = 20;
    static constexpr size_t kNoteSize = 40;  // a SingleNote record on the wire
    enum Type : int32_t { TimeSync = 100, PlayNote = 101, Command = 102, PlaySong = 103 };

    int32_t type = 0;              // one of Type
    int32_t args[3] = {};          // argument 1 to 3
    std::vector<uint8_t> payload;  // bytes after the header

    // Reads the header of a packet; false when shorter than the header, another magic or an unknown type.
    static bool decode(const uint8_t* data, size_t length, MatchPacket& out);
    // The packet's bytes.
    std::vector<uint8_t> encode() const;

    // The note of a PlayNote packet; false when the payload is shorter than a note record.
    bool readNote(SingleNote& note) const;
    // The song of a PlaySong packet; false when the path has no terminating NUL inside the packet.
    bool readSong(MPPlaySong& song) const;
    // Makes a PlayNote packet.
    static MatchPacket fromNote(const SingleNote& note);
    // Makes a PlaySong packet.
    static MatchPacket fromSong(const MPPlaySong& song);
};
