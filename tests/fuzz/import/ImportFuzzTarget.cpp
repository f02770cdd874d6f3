// Fuzz entry of the song importer: imports arbitrary bytes with melody detection and with a code of two
// channels an octave up in drum mode, writes the melody as a recording and reads that back.
#include <cstdint>
#include <span>
#include <vector>

#include "MelodyCode.h"
#include "MidiParserEx.h"

namespace {

// Every stored note lies within MIDI's range.
void CheckNotes(const MidiEventList* list) {
    for (const MidiEventSet* set = list->getHead(); set; set = set->next)
        if (set->on->note < 0 || set->on->note > 127) __builtin_trap();
}

// A song's melody always makes a recording, and the recording always reads back.
void RoundTrip(const MidiParserEx& parser) {
    const MidiEventList* melody = parser.getEventMan().getMelodyList();
    const std::vector<uint8_t> recording = parser.saveCurrentEventListToMidi(false);
    if (recording.empty() != (melody->getHead() == nullptr)) __builtin_trap();
    if (recording.empty()) return;
    MidiParserEx again;
    if (!again.parseMidiBuffer(recording, 0, false, false)) __builtin_trap();
    if (again.getEventMan().getMelodyList()->length() > melody->length()) __builtin_trap();
}

void Import(std::span<const uint8_t> bytes) {
    MidiParserEx parser;
    if (parser.parseMidiBuffer(bytes, MelodyCode::kDetect, true, false)) {
        CheckNotes(parser.getEventMan().getMelodyList());
        CheckNotes(parser.getEventMan().getAccompanimentList());
        RoundTrip(parser);
    }
    if (!parser.parseMidiBuffer(bytes, 11203, false, true)) return;
    CheckNotes(parser.getEventMan().getAccompanimentList());
    for (int n = 0; n < parser.getChannelCount(); ++n) parser.getChannelInstrument(parser.getChannelValue(n));
    for (int t = -1; t <= parser.getTracksCount(); ++t) parser.getTrackChannel(t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    Import(bytes);
    return 0;
}
