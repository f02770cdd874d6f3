// MIDI bytes and creation records the sound tests and the sound bench make their sounds from.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <vector>

#include "sound/fmod.h"

namespace soundtest {

constexpr const char* kBankPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int kRate = 44100;
constexpr int kBlock = 256;

inline bool haveBank() {
    return access(kBankPath, R_OK) == 0;
}

// A Standard MIDI File built event by event: one track per track() call.
class Smf {
public:
    explicit Smf(uint16_t division = 96) : division_(division) {}

    // Starts a new track.
    Smf& track() {
        tracks_.emplace_back();
        return *this;
    }

    // Appends an event after delta ticks; bytes are written as they stand.
    Smf& event(uint32_t delta, std::vector<uint8_t> bytes) {
        auto& t = tracks_.back();
        uint8_t groups[4];
        int n = 0;
        do {
            groups[n++] = delta & 0x7F;
            delta >>= 7;
        } while (delta);
        while (n--) t.push_back(uint8_t(groups[n] | (n ? 0x80 : 0)));
        t.insert(t.end(), bytes.begin(), bytes.end());
        return *this;
    }

    // The file: header, then each track closed by an end-of-track event.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
        put16(out, tracks_.size() > 1 ? 1 : 0);
        put16(out, uint16_t(tracks_.size()));
        put16(out, division_);
        for (auto t : tracks_) {
            t.insert(t.end(), {0x00, 0xFF, 0x2F, 0x00});
            out.insert(out.end(), {'M', 'T', 'r', 'k'});
            put16(out, uint16_t(t.size() >> 16));
            put16(out, uint16_t(t.size()));
            out.insert(out.end(), t.begin(), t.end());
        }
        return out;
    }

private:
    static void put16(std::vector<uint8_t>& out, uint16_t v) {
        out.push_back(uint8_t(v >> 8));
        out.push_back(uint8_t(v));
    }

    uint16_t division_;                         // ticks per quarter note
    std::vector<std::vector<uint8_t>> tracks_;  // track bodies without the end event
};

// One note on a channel after an optional program change, held for ticks (96 ticks = 0.5 s at the default
// tempo).
inline std::vector<uint8_t> noteClip(int note, int program = 0, uint32_t ticks = 192, int channel = 0) {
    uint8_t c = uint8_t(channel);
    return Smf()
        .track()
        .event(0, {uint8_t(0xC0 | c), uint8_t(program)})
        .event(0, {uint8_t(0x90 | c), uint8_t(note), 100})
        .event(ticks, {uint8_t(0x80 | c), uint8_t(note), 64})
        .bytes();
}

// A chord clip shaped as the game writes them: one track a note on its own channel (9 skipped), each opening
// with a time signature, a tempo of 200000 µs a quarter at 105 clocks and a program; each note repeats.
inline std::vector<uint8_t> chordClip(int notes, int program, uint32_t clocks, int repeats = 1) {
    Smf smf(105);
    for (int i = 0; i < notes; ++i) {
        uint8_t channel = uint8_t(i < 9 ? i : i + 1), note = uint8_t(48 + 3 * i);
        smf.track()
            .event(0, {0xFF, 0x58, 4, 4, 2, 24, 8})
            .event(0, {0xFF, 0x51, 3, 0x03, 0x0D, 0x40})
            .event(0, {uint8_t(0xC0 | channel), uint8_t(program)});
        for (int r = 0; r < repeats; ++r) {
            smf.event(0, {uint8_t(0x90 | channel), note, 100})
                .event(clocks, {uint8_t(0x80 | channel), note, 100});
        }
    }
    return smf.bytes();
}

// The creation record of a MIDI clip of bytes rendered with the test bank.
inline FMOD_CREATESOUNDEXINFO clipInfo(const std::vector<uint8_t>& bytes) {
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof(info);
    info.length = unsigned(bytes.size());
    info.dlsname = kBankPath;
    info.suggestedsoundtype = FMOD_SOUND_TYPE_MIDI;
    return info;
}

// The creation record of a mono 16-bit stream at rate lasting seconds, fed by read and seek with user data.
inline FMOD_CREATESOUNDEXINFO streamInfo(int rate, double seconds, FMOD_SOUND_PCMREADCALLBACK read,
                                         FMOD_SOUND_PCMSETPOSCALLBACK seek, void* user, int channels = 1) {
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof(info);
    info.length = unsigned(seconds * rate) * 2 * unsigned(channels);
    info.numchannels = channels;
    info.defaultfrequency = rate;
    info.format = FMOD_SOUND_FORMAT_PCM16;
    info.decodebuffersize = unsigned(2 * rate);
    info.pcmreadcallback = read;
    info.pcmsetposcallback = seek;
    info.userdata = user;
    return info;
}

}  // namespace soundtest
