// The files to render come from the game's own sample tables, so the loop points live in one place.
#include "SampleRenderList.h"

#include <cstring>
#include <vector>

#include "SampleTable.h"

namespace samples {

namespace {

// GM programs standing in for each instrument.
enum Program {
    kPiano = 0,
    kAccordion = 21,
    kHarmonica = 22,
    kViolin = 40,
    kTrumpet = 56,
    kAltoSax = 65,
    kTenorSax = 66,
    kPiccolo = 72,
    kFlute = 73,
    kPanFlute = 75,
    kShakuhachi = 77,
    kOcarina = 79,
    kKoto = 107,
};

// A sampled instrument id and the program that records it.
struct InstrumentProgram {
    int instrument;  // game instrument id (130 and up)
    int program;     // General MIDI program
};

const InstrumentProgram kInstruments[] = {
    {131, kFlute},   {132, kPanFlute},   {133, kViolin},  {134, kPiccolo},   {135, kOcarina},
    {136, kShakuhachi}, {137, kAltoSax}, {138, kTrumpet}, {139, kHarmonica}, {140, kAccordion},
};

// Files the instrument tables don't name: the zither's, the piano set's ends, and "flute.wav",
// through which the game finds the sample directory.
const SampleSpec kExtraFiles[] = {
    {"zheng_48.sab", kKoto, 48, 0, 0},
    {"zheng_101.sab", kKoto, 101, 0, 0},
    // The piano set runs from C0 (note 12) to F5 (note 77); the game names only its two ends.
    {"pp_c0.wav", kPiano, 12, 0, 0},
    {"pp_f5.wav", kPiano, 77, 0, 0},
    {"flute.wav", kFlute, 72, 0, 0},
};

bool listed(const std::vector<SampleSpec>& list, const char* file) {
    for (const SampleSpec& spec : list)
        if (std::strcmp(spec.file, file) == 0) return true;
    return false;
}

std::vector<SampleSpec> buildList() {
    std::vector<SampleSpec> list;
    for (const InstrumentProgram& instrument : kInstruments) {
        SampleTable table = SampleTable::forInstrument(instrument.instrument);
        for (int row = 0; row < table.sampleCount; ++row) {
            const NoteSetting& note = table.noteSettings[row];
            if (listed(list, table.fileNames[row])) continue;  // two trumpet rows share a file
            // The low saxophone files sound best from the tenor.
            int program = instrument.program == kAltoSax && note.baseNote < 60 ? kTenorSax : instrument.program;
            list.push_back({table.fileNames[row], program, note.baseNote, note.loopStart, note.loopEnd});
        }
    }
    list.insert(list.end(), std::begin(kExtraFiles), std::end(kExtraFiles));
    return list;
}

}  // namespace

std::span<const SampleSpec> sampleTable() {
    static const std::vector<SampleSpec> list = buildList();
    return list;
}

}  // namespace samples
