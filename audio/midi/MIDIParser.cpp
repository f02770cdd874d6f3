// Live MIDI byte parsing.
#include "MIDIParser.h"

namespace tonwell {

bool MIDIParser::Parse(unsigned char b, MIDIMessage* out) {
    if (b & 0x80) return ParseStatus(b, out);
    return ParseData(b, out);
}

bool MIDIParser::ParseStatus(unsigned char b, MIDIMessage* out) {
    // Real-time bytes stand alone and leave whatever is being collected alone.
    if (b >= 0xF8) {
        if (b == 0xF9 || b == 0xFD || b == 0xFF) return false;
        out->Clear();
        out->SetStatus(b);
        return true;
    }
    if (b == SYSEX_START_A) {
        if (!inSysEx) return false;
        inSysEx = false;
        sysex.PutEOX();
        out->SetSysEx();
        return true;
    }
    inSysEx = false;
    status = 0;
    got = 0;
    if (b == SYSEX_START_N) {
        inSysEx = true;
        sysex.Clear();
        sysex.PutEXC();
        return false;
    }
    if (b == TUNE_REQUEST) {
        out->SetTuneRequest();
        return true;
    }
    if (b == 0xF4 || b == 0xF5) return false;
    status = b;
    needed = (b >= 0xF0 ? lut_sysmsglen[b - 0xF0] : lut_msglen[b >> 4]) - 1;
    return false;
}

bool MIDIParser::ParseData(unsigned char b, MIDIMessage* out) {
    if (inSysEx) {
        sysex.PutByte(b);
        return false;
    }
    if (status == 0) return false;
    data[got++] = b;
    if (got < needed) return false;
    out->Clear();
    out->SetStatus(status);
    out->SetByte1(data[0]);
    out->SetByte2(needed > 1 ? data[1] : 0);
    got = 0;
    // Channel messages keep their status for the data that follows; system messages do not.
    if (status >= 0xF0) status = 0;
    return true;
}

}  // namespace tonwell
