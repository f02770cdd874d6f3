// Fuzz entry of the duel packets: a packet read from the bytes encodes back to the same header and
// payload, and its note and song payloads read without leaving the packet.
#include <cstdint>
#include <vector>

#include "MatchPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MatchPacket packet;
    if (!MatchPacket::decode(data, size, packet)) return 0;
    SingleNote note;
    packet.readNote(note);
    MPPlaySong song;
    // The path lies between the melody word and its NUL.
    if (packet.readSong(song) && song.path.size() + 5 > packet.payload.size()) __builtin_trap();
    if (packet.encode() != std::vector<uint8_t>(data, data + size)) __builtin_trap();
    return 0;
}
