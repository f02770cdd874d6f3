// Sampled instruments: the table an id selects, the row and rate a note takes, samples read once.
#include "EngineTestSupport.h"
#include "InstrumentBase.h"

namespace {

using enginetest::SampleDir;

// Writes every file of the instrument's table as a short sine recorded at rate.
void writeTable(const SampleDir& dir, int id, int frames = 50000) {
    SampleTable table = SampleTable::forInstrument(id);
    // Every row is written, even when two rows name the same file; the later row then writes that
    // file again with its own settings.
    for (int row = 0; row < table.sampleCount; ++row) {
        const NoteSetting& s = table.noteSettings[row];
        dir.writeSine(table.fileNames[row], s.baseNote, s.loopStart, s.loopEnd, frames);
    }
}

// An id without samples gives a count of 0, not an error. Id 141 has the same count as the flute
// tables.
TEST(SampleTable, TablesByInstrument) {
    EXPECT_EQ(SampleTable::forInstrument(108).sampleCount, 0);
    EXPECT_STREQ(SampleTable::forInstrument(131).fileNames[1], "f_70.sab");
    EXPECT_EQ(SampleTable::forInstrument(130).sampleCount, 6);
    EXPECT_EQ(SampleTable::forInstrument(141).sampleCount, 6);  // no table of its own: the flute's
    EXPECT_EQ(SampleTable::forInstrument(133).sampleCount, 9);
    SampleTable trumpet = SampleTable::forInstrument(138);
    EXPECT_STREQ(trumpet.fileNames[0], "trumpet_53.sab");
    // The base note is 54 although the file name says 53, so a pitch must come from the table and
    // not from the name.
    EXPECT_EQ(trumpet.noteSettings[0].baseNote, 54);
    EXPECT_STREQ(trumpet.fileNames[3], "trumpet_67.sab");
    // The row count of each table has to fit the slots of InstrumentBase, so a longer table needs
    // a larger kSlotCount.
    for (int id = 130; id <= 141; ++id)
        EXPECT_LE(SampleTable::forInstrument(id).sampleCount, InstrumentBase::kSlotCount);
}

// The expected rate is 44100 times 1.05946 for each semitone up or 0.9438 for each one down, cut
// to an int. Note 64 is three above f_61 and gives 52443; note 69 is one below f_70 and gives
// 41621. The comparison is exact, so other factors, or rounding instead of cutting, would fail
// here.
TEST(InstrumentBase, NotesTakeTheFirstCoveringRowAtThePitchedRate) {
    SampleDir dir;
    writeTable(dir, 131);
    writeTable(dir, 135);
    writeTable(dir, 133);
    struct Case {
        int id, note;
        int expectedRate;  // 0: silent
    } cases[] = {
        {131, 64, int(44100 * std::pow(1.05946f, 3.0f))},    // f_61, three up
        {131, 69, int(44100 * 0.9438f)},                     // f_70, one down
        {131, 70, 44100},                                    // f_70 as recorded
        {131, 40, int(44100 * std::pow(0.9438f, 21.0f))},    // lowest flute note, from f_61
        {135, 108, int(44100 * std::pow(1.05946f, 15.0f))},  // ocarina_93, fifteen up
        {133, 30, 0},                                        // below every violin row
        {131, 104, 0},                                       // above every flute row
        {108, 60, 0},                                        // no table at all
    };
    for (const Case& c : cases) {
        InstrumentBase instrument;
        // Loading reports 1 even for id 108, which has no table; only preparing a note shows that
        // there is nothing to play.
        EXPECT_EQ(instrument.loadInstrument(c.id, dir.anchor().c_str()), 1);
        EXPECT_EQ(instrument.getInstrumentId(), c.id);
        InstrumentNote voice;
        EXPECT_EQ(instrument.prepareNoteWithInstrument(&voice, c.note), c.expectedRate ? 1 : 0)
            << c.id << "/" << c.note;
        // A silent case has no rate to compare, because the voice was never prepared.
        if (c.expectedRate) {
            EXPECT_EQ(voice.getSampleRate(), c.expectedRate) << c.id << "/" << c.note;
        }
    }
}

TEST(InstrumentBase, RatesBeyond31SemitonesStayAsRecorded) {
    SampleDir dir;
    // This is the one accordion file in the directory, so both notes below can only be prepared
    // from it.
    dir.writeSine("accordion_21.sab", 21, 21965, 83500, 90000);
    InstrumentBase accordion;
    accordion.loadInstrument(140, dir.anchor().c_str());
    InstrumentNote voice;
    ASSERT_EQ(accordion.prepareNoteWithInstrument(&voice, 52), 1);  // 31 above the recorded 21
    EXPECT_EQ(voice.getSampleRate(), int(44100 * std::pow(1.05946f, 31.0f)));
    // One semitone further the note is still prepared, but its rate drops from about six times
    // 44100 back to 44100 itself.
    ASSERT_EQ(accordion.prepareNoteWithInstrument(&voice, 53), 1);  // 32 above
    EXPECT_EQ(voice.getSampleRate(), 44100);
}

TEST(InstrumentBase, MissingAndBrokenSamplesLeaveTheNoteSilent) {
    SampleDir dir;
    dir.write("f_70.sab", {1, 2, 3});
    InstrumentBase flute;
    flute.loadInstrument(131, dir.anchor().c_str());
    InstrumentNote voice;
    EXPECT_EQ(flute.prepareNoteWithInstrument(&voice, 69), 0);  // broken
    EXPECT_EQ(flute.prepareNoteWithInstrument(&voice, 61), 0);  // missing
    EXPECT_EQ(flute.prepareNoteWithInstrument(nullptr, 61), 0);
    // The flute has six rows, 0 to 5, so 6 is the first index past the table; both ends of the
    // range return 0.
    EXPECT_EQ(flute.loadWaveFile(6), 0);
    EXPECT_EQ(flute.loadWaveFile(-1), 0);
}

TEST(InstrumentBase, ReadsEachFileOnceAndRowsSharingAFileShareIt) {
    SampleDir dir;
    writeTable(dir, 138);
    InstrumentBase trumpet;
    trumpet.loadInstrument(138, dir.anchor().c_str());
    ASSERT_EQ(trumpet.loadWaveFile(2), 1);
    // Once read, the sample stays: the file may go.
    std::filesystem::remove(dir.dir + "trumpet_67.sab");
    EXPECT_EQ(trumpet.loadWaveFile(2), 1);
    // Row 3 names the removed trumpet_67.sab too. It can only succeed by using the sample that row
    // 2 has already read.
    EXPECT_EQ(trumpet.loadWaveFile(3), 1);
    InstrumentNote voice;
    EXPECT_EQ(trumpet.prepareNoteWithInstrument(&voice, 72), 1);
}

TEST(InstrumentBase, EveryRowPreparesFromTheBuiltSamples) {
    // The anchor only points out the directory: the .sab samples are looked up beside the file it
    // names.
    std::string anchor = std::string(MELVARIN_ASSET_DIR) + "/flute.wav";
    if (!std::filesystem::exists(std::string(MELVARIN_ASSET_DIR) + "/f_70.sab"))
        GTEST_SKIP() << "samples not built";
    for (int id = 131; id <= 140; ++id) {
        InstrumentBase instrument;
        instrument.loadInstrument(id, anchor.c_str());
        SampleTable table = SampleTable::forInstrument(id);
        for (int row = 0; row < table.sampleCount; ++row) {
            InstrumentNote voice;
            // The top note of a row is the furthest it has to reach upwards. On failure the
            // message names the row's file.
            EXPECT_EQ(instrument.prepareNoteWithInstrument(&voice, table.noteSettings[row].highNote), 1)
                << table.fileNames[row];
        }
    }
}

}  // namespace
