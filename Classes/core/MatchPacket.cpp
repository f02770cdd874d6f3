// The duel packet codec.
#include "MatchPacket.h"

#include <algorithm>

namespace {

// Each byte is widened to unsigned before its shift, since a top byte of 0x80 or more would not
// fit a signed int. The caller must make sure that four bytes are there.
int32_t readWord(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void writeWord(uint8_t* p, int32_t value) {
    // Shifting the unsigned value writes the lowest byte first; -1 becomes four 0xFF bytes.
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(value) >> (8 * i));
}

// Offsets of the used words inside a note record; the other bytes are zero.
constexpr size_t kNoteOffset = 4, kVelocityOffset = 8, kInstrumentOffset = 20, kDurationOffset = 28;

}  // namespace

bool MatchPacket::decode(const uint8_t* data, size_t length, MatchPacket& out) {
    // The length is tested before the first word is read. These checks and the type check come
    // before any write, so a refused packet leaves `out` as it was.
    if (!data || length < kHeaderSize || readWord(data) != kMagic) return false;
    int32_t type = readWord(data + 4);
    // The types run from 100 to 103 without a gap, so a range test is enough; a new type must
    // extend the run.
    if (type < TimeSync || type > PlaySong) return false;
    out.type = type;
    // The arguments lie at offsets 8, 12 and 16 and end where the 20-byte header ends.
    for (int i = 0; i < 3; ++i) out.args[i] = readWord(data + 8 + 4 * i);
    // Copies the rest, which may be empty, so the caller's buffer is not needed afterwards.
    out.payload.assign(data + kHeaderSize, data + length);
    return true;
}

std::vector<uint8_t> MatchPacket::encode() const {
    std::vector<uint8_t> bytes(kHeaderSize);
    writeWord(&bytes[0], kMagic);
    writeWord(&bytes[4], type);
    for (int i = 0; i < 3; ++i) writeWord(&bytes[8 + 4 * i], args[i]);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

bool MatchPacket::readNote(SingleNote& note) const {
    // The packet's type is not looked at, so the caller picks the reader by `type`. Bytes past the
    // record are ignored.
    if (payload.size() < kNoteSize) return false;
    note.note = readWord(&payload[kNoteOffset]);
    note.velocity = readWord(&payload[kVelocityOffset]);
    note.instrument = readWord(&payload[kInstrumentOffset]);
    note.duration = readWord(&payload[kDurationOffset]);
    return true;
}

bool MatchPacket::readSong(MPPlaySong& song) const {
    if (payload.size() < 4) return false;
    // The search starts after the melody word. A payload of exactly 4 bytes has no NUL to find and
    // is refused before `song` is written.
    auto end = std::find(payload.begin() + 4, payload.end(), uint8_t(0));
    if (end == payload.end()) return false;
    song.melody = readWord(&payload[0]);
    song.path.assign(payload.begin() + 4, end);
    return true;
}

MatchPacket MatchPacket::fromNote(const SingleNote& note) {
    MatchPacket packet;
    packet.type = PlayNote;
    packet.payload.assign(kNoteSize, 0);
    writeWord(&packet.payload[kNoteOffset], note.note);
    writeWord(&packet.payload[kVelocityOffset], note.velocity);
    writeWord(&packet.payload[kInstrumentOffset], note.instrument);
    writeWord(&packet.payload[kDurationOffset], note.duration);
    return packet;
}

MatchPacket MatchPacket::fromSong(const MPPlaySong& song) {
    MatchPacket packet;
    packet.type = PlaySong;
    packet.payload.assign(4, 0);
    writeWord(&packet.payload[0], song.melody);
    // The path is followed by the NUL that readSong looks for: "a/b" gives a payload of 4 + 3 + 1
    // = 8 bytes. A NUL within the path would end it early on reading.
    packet.payload.insert(packet.payload.end(), song.path.begin(), song.path.end());
    packet.payload.push_back(0);
    return packet;
}
