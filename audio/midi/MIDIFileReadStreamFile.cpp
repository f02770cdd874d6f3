// Read stream over a C file.
#include "MIDIFileReadStreamFile.h"

namespace tonwell {

MIDIFileReadStreamFile::~MIDIFileReadStreamFile() {
    if (f) std::fclose(f);
}

void MIDIFileReadStreamFile::Rewind() {
    if (f) std::rewind(f);
}

int MIDIFileReadStreamFile::ReadChar() {
    if (!f) return -1;
    const int c = std::fgetc(f);
    return c == EOF ? -1 : c;
}

}  // namespace tonwell
