// Reads a saved take back with the game's own MIDI reader.
#pragma once

#include <string>
#include <vector>

#include "AppContext.h"
#include "MidiEventList.h"
#include "MidiParserEx.h"

// Melody chords of a packed take; -1 when it cannot be read.
inline int takeNotes(const std::string& path) {
    std::vector<uint8_t> file;
    if (!AppContext::readPackedDataFromFile(path, file)) return -1;
    MidiParserEx parser;
    if (!parser.parseMidiBuffer(file, 0, false, false)) return -1;
    return parser.getEventMan().getMelodyList()->length();
}
