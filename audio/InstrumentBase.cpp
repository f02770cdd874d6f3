// One sampled instrument: its table of sample files and the samples read so far, which it hands to voices.
#include "InstrumentBase.h"

#include <cstring>
#include <vector>

#include "AppContext.h"

namespace {

// Length of "flute.wav", the file the sample directory is found by.
constexpr size_t kAnchorNameLength = 9;

}  // namespace

int InstrumentBase::loadInstrument(int id, const char* samplesPath) {
    instrumentId = id;
    table = SampleTable::forInstrument(id);
    samples = {};
    size_t length = samplesPath ? std::strlen(samplesPath) : 0;
    samplePath = length > kAnchorNameLength ? std::string(samplesPath, length - kAnchorNameLength) : "";
    return 1;
}

int InstrumentBase::prepareNoteWithInstrument(InstrumentNote* voice, int note) {
    if (!voice) return 0;
    for (int row = 0; row < table.sampleCount; ++row) {
        const NoteSetting& setting = table.noteSettings[row];
        if (note < setting.lowNote || note > setting.highNote) continue;
        if (!loadWaveFile(row) || !voice->init(samples[size_t(row)], setting)) return 0;
        voice->setNote(note, 0);
        return 1;
    }
    return 0;
}

int InstrumentBase::loadWaveFile(int row) {
    if (row < 0 || row >= table.sampleCount || row >= kSlotCount) return 0;
    if (samples[size_t(row)]) return 1;
    const char* name = table.fileNames[row];
    // Rows that share a file share its samples.
    for (int other = 0; other < table.sampleCount; ++other) {
        if (samples[size_t(other)] && std::strcmp(table.fileNames[other], name) == 0) {
            samples[size_t(row)] = samples[size_t(other)];
            return 1;
        }
    }
    std::vector<uint8_t> bytes;
    if (AppContext::readDataFromAsset(samplePath + name, bytes) == 0) return 0;
    samples[size_t(row)] = WaveSample::fromSab(std::move(bytes));
    return samples[size_t(row)] ? 1 : 0;
}
