// A Standard MIDI File reduced to the channel events a synth needs, timed in output frames.
#include "MidiClip.h"

#include <algorithm>
#include <cmath>

#include "MixFormat.h"

namespace FMOD {
namespace {

constexpr uint32_t kChunkHeader = 0x4D546864;  // "MThd"
constexpr uint32_t kChunkTrack = 0x4D54726B;   // "MTrk"
constexpr double kDefaultTempo = 500000.0;     // µs per quarter note until a tempo event says otherwise

// A channel message or a tempo change at its tick, before tempo is applied.
struct TickEvent {
    uint64_t tick;        // absolute tick
    bool isTempo;         // a tempo change rather than a message
    uint32_t tempo;       // µs per quarter note of a tempo change
    MidiClipEvent event;  // the message, its frame still unknown
};

// Bounds-checked big-endian reading over a byte range.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool done() const { return pos_ == size_; }
    bool has(size_t n) const { return size_ - pos_ >= n; }

    bool peek(uint8_t& out) const {
        if (done()) return false;
        out = data_[pos_];
        return true;
    }

    bool skip(size_t n) {
        if (!has(n)) return false;
        pos_ += n;
        return true;
    }

    bool byte(uint8_t& out) { return peek(out) && skip(1); }

    bool bigEndian(int bytes, uint32_t& out) {
        out = 0;
        for (int i = 0; i < bytes; ++i) {
            uint8_t b;
            if (!byte(b)) return false;
            out = out << 8 | b;
        }
        return true;
    }

    // A variable-length quantity: at most four bytes of seven bits.
    bool varLen(uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!byte(b)) return false;
            out = out << 7 | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }

    // Splits off the next n bytes (the caller checked has(n)).
    Reader take(size_t n) {
        Reader part(data_ + pos_, n);
        pos_ += n;
        return part;
    }

private:
    const uint8_t* data_;  // the range's first byte
    size_t size_;          // bytes in the range
    size_t pos_ = 0;       // next byte to read
};

bool isKept(uint8_t type) {
    return type == 0x80 || type == 0x90 || type == 0xB0 || type == 0xC0 || type == 0xE0;
}

// A channel message's data bytes; they must be below 128, else the stream is not MIDI.
bool readMessage(Reader& r, uint8_t status, uint64_t tick, std::vector<TickEvent>& out) {
    uint8_t type = status & 0xF0;
    uint8_t data[2] = {0, 0};
    int count = (type == 0xC0 || type == 0xD0) ? 1 : 2;
    for (int i = 0; i < count; ++i) {
        if (!r.byte(data[i]) || data[i] & 0x80) return false;
    }
    if (isKept(type)) out.push_back({tick, false, 0, {0, status, data[0], data[1]}});
    return true;
}

// A meta event; sets ended at the end-of-track event.
bool readMeta(Reader& r, uint64_t tick, std::vector<TickEvent>& out, bool& ended) {
    uint8_t type;
    uint32_t length;
    if (!r.byte(type) || !r.varLen(length) || !r.has(length)) return false;
    Reader body = r.take(length);
    ended = type == 0x2F;
    uint32_t tempo;
    if (type == 0x51 && length == 3 && body.bigEndian(3, tempo)) out.push_back({tick, true, tempo, {}});
    return true;
}

bool readTrack(Reader r, std::vector<TickEvent>& out) {
    uint64_t tick = 0;
    uint8_t running = 0;
    while (!r.done()) {
        uint32_t delta;
        uint8_t status;
        if (!r.varLen(delta) || !r.peek(status)) return false;
        tick += delta;
        if (status & 0x80) {
            r.skip(1);
        } else if (running) {
            status = running;
        } else {
            return false;
        }
        if (status < 0xF0) {
            running = status;
            if (!readMessage(r, status, tick, out)) return false;
            continue;
        }
        // Meta and system-exclusive events cancel running status.
        running = 0;
        uint32_t length;
        if (status == 0xFF) {
            bool ended = false;
            if (!readMeta(r, tick, out, ended)) return false;
            if (ended) return true;
        } else if (status != 0xF0 && status != 0xF7) {
            return false;
        } else if (!r.varLen(length) || !r.skip(length)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<MidiClip> MidiClip::parse(const uint8_t* data, size_t size) {
    if (!data) return nullptr;
    Reader r(data, size);
    uint32_t id, length, format, tracks, division;
    if (!r.bigEndian(4, id) || id != kChunkHeader || !r.bigEndian(4, length) || length < 6 ||
        !r.has(length)) {
        return nullptr;
    }
    Reader header = r.take(length);
    header.bigEndian(2, format);
    header.bigEndian(2, tracks);
    header.bigEndian(2, division);
    // Format 2 holds independent sequences and SMPTE divisions count time codes: neither is offered.
    if (format > 1 || division == 0 || division & 0x8000) return nullptr;

    std::vector<TickEvent> ticks;
    for (uint32_t found = 0; found < tracks && !r.done();) {
        if (!r.bigEndian(4, id) || !r.bigEndian(4, length) || !r.has(length)) return nullptr;
        Reader chunk = r.take(length);
        if (id != kChunkTrack) continue;
        if (!readTrack(chunk, ticks)) return nullptr;
        ++found;
    }
    std::stable_sort(ticks.begin(), ticks.end(),
                     [](const TickEvent& a, const TickEvent& b) { return a.tick < b.tick; });

    auto clip = std::make_unique<MidiClip>();
    clip->events_.reserve(ticks.size());
    double secondsAtTempo = 0.0, tempo = kDefaultTempo;
    uint64_t tickAtTempo = 0;
    for (const TickEvent& t : ticks) {
        double seconds = secondsAtTempo + double(t.tick - tickAtTempo) * tempo / (division * 1e6);
        if (t.isTempo) {
            secondsAtTempo = seconds;
            tickAtTempo = t.tick;
            tempo = t.tempo;
            continue;
        }
        double frame = std::round(seconds * kMixRate);
        if (frame > UINT32_MAX) return nullptr;
        MidiClipEvent e = t.event;
        e.frame = uint32_t(frame);
        clip->events_.push_back(e);
        clip->channelMask_ |= uint16_t(1u << (e.status & 0x0F));
    }
    return clip;
}

}  // namespace FMOD
