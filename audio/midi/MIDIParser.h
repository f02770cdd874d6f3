// A byte-at-a-time parser for live MIDI input, with running status and system-exclusive collection.
#pragma once

#include "MIDIMessage.h"
#include "MIDISystemExclusive.h"

namespace tonwell {

class MIDIParser {
public:
    // System-exclusive messages of up to `sysexSize` bytes are collected.
    explicit MIDIParser(int sysexSize = 384) : sysex(sysexSize) {}

    // Takes one byte; true when it completes a message, which is then in `out`.
    bool Parse(unsigned char b, MIDIMessage* out);
    // The bytes of the last system-exclusive message, F0 and F7 included, with their running sum.
    const MIDISystemExclusive& GetSystemExclusive() const { return sysex; }

private:
    // A status byte: starts a message, or completes a one-byte one.
    bool ParseStatus(unsigned char b, MIDIMessage* out);
    // A data byte of the message being collected.
    bool ParseData(unsigned char b, MIDIMessage* out);

    MIDISystemExclusive sysex;   // system-exclusive bytes being collected
    bool inSysEx = false;        // between F0 and F7
    unsigned char status = 0;    // status of the message being collected, 0 for none
    unsigned char data[2] = {};  // its data bytes so far
    int needed = 0;              // data bytes the status takes
    int got = 0;                 // data bytes collected
};

}  // namespace tonwell
