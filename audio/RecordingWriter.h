// The recording file: a performance's notes written as a one-track Standard MIDI File.
#pragma once

#include <cstdint>
#include <vector>

#include "MidiEventList.h"

// The notes of melody (each from its start for its duration) as a file whose clocks are milliseconds, on
// channel 0, or on the drum channel for the drum kit; empty when there is no note or the writer fails.
std::vector<uint8_t> writeRecording(const MidiEventList& melody, bool drumKit);
