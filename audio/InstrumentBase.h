// One sampled instrument: its table of sample files and the samples read so far, which it hands to voices.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "InstrumentNote.h"
#include "SampleTable.h"
#include "WaveSample.h"

class InstrumentBase {
public:
    // Sample slots an instrument has; every table fits.
    static constexpr int kSlotCount = 15;

    // Selects the table of the id and keeps the sample directory: the path of "flute.wav" without the
    // file name. Samples are read when a note first needs them; 1.
    int loadInstrument(int id, const char* samplesPath);

    // Gives the voice the sample of the first row covering note, pitched to it; 0 when no row covers the
    // note or its sample cannot be read.
    int prepareNoteWithInstrument(InstrumentNote* voice, int note);

    // Reads the sample of a row into its slot, once; 1, or 0 when it is missing or not a usable sample.
    int loadWaveFile(int row);

    // The id given to loadInstrument, -1 before.
    int getInstrumentId() const { return instrumentId; }

private:
    int instrumentId = -1;                                              // the instrument, -1 until loaded
    std::array<std::shared_ptr<const WaveSample>, kSlotCount> samples;  // the PCM of each row once read
    std::string samplePath;                                             // directory of the files, with "/"
    SampleTable table;                                                  // the instrument's rows
};
