// Writes the duel packets' seed corpus: a played note, a started song, a time sync and a command.
#include <vector>

#include "MatchPacket.h"
#include "SeedWriter.h"

namespace {

// Only the type and the three arguments are set; the payload stays as a new MatchPacket has it,
// which suits packets whose data fits in the header.
std::vector<unsigned char> Header(int32_t type, int32_t a, int32_t b, int32_t c) {
    MatchPacket packet;
    packet.type = type;
    packet.args[0] = a;
    packet.args[1] = b;
    packet.args[2] = c;
    return packet.encode();
}

}  // namespace

int main(int argc, char** argv) {
    SingleNote note{64, 100, 131, 480};
    MPPlaySong song{11203, "songs/sakura.sht"};
    return fuzzseeds::writeSeeds(argc, argv,
                                 {
                                     {"note.bin", MatchPacket::fromNote(note).encode()},
                                     {"song.bin", MatchPacket::fromSong(song).encode()},
                                     {"sync.bin", Header(MatchPacket::TimeSync, 1200, 0, 0)},
                                     {"command.bin", Header(MatchPacket::Command, 3, 1, -1)},
                                 },
                                 [](const std::vector<unsigned char>& bytes) {
                                     // Uses the same decoder as the fuzz target's first check, so
                                     // a seed the target would drop at once ends the run with exit
                                     // code 1 instead of joining the corpus.
                                     MatchPacket packet;
                                     return MatchPacket::decode(bytes.data(), bytes.size(), packet);
                                 });
}
