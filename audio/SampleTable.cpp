// The sample files of each sampled instrument: which notes each file covers and where it loops.
#include "SampleTable.h"

#include <cstddef>

namespace {

// Pairs a list of sample files with a list of rows for each sampled instrument; a row tells which
// notes its file plays and where it loops. forInstrument picks a pair by instrument id, and table
// wraps it in a SampleTable with its row count. The result only points into these constant arrays,
// which last as long as the program, so no sample is read here. Within each list the note ranges
// rise without gaps or overlaps, so a note inside the list's span belongs to exactly one row.
const char* const fileNote_PanFlute[] = {"pf_71.sab", "pf_90.sab"};
// Row i describes file i, so both lists must keep the same order. A recorded note need not lie in
// its own row: note 90 falls in the first row, which reaches to 94, while the file recorded at 90
// serves 95 to 103.
const NoteSetting instrumentNoteSettings_PanFlute[] = {{71, 40, 94, 16118, 44026}, {90, 95, 103, 5380, 6154}};

const char* const fileNote_Violin[] = {"violin_63.sab", "violin_66.sab", "violin_70.sab",
                                       "violin_73.sab", "violin_77.sab", "violin_78.sab",
                                       "violin_83.sab", "violin_87.sab", "violin_90.sab"};
const NoteSetting instrumentNoteSettings_Violin[] = {
    {63, 42, 60, 21418, 36345}, {66, 61, 67, 20288, 35267}, {70, 68, 71, 23535, 38123},
    {73, 72, 75, 14809, 29808}, {77, 76, 77, 22608, 35558}, {78, 78, 80, 22892, 37260},
    {83, 81, 84, 23850, 37532}, {87, 85, 89, 20578, 34039}, {90, 90, 105, 28628, 40669}};

const char* const fileNote_Dizi[] = {"dizi_82.sab", "dizi_86.sab", "dizi_90.sab", "dizi_94.sab",
                                     "dizi_98.sab"};
const NoteSetting instrumentNoteSettings_Dizi[] = {{82, 21, 84, 14546, 19530},
                                                   {86, 85, 88, 9577, 14785},
                                                   {90, 89, 92, 9016, 14264},
                                                   {94, 93, 95, 8901, 14399},
                                                   {98, 96, 108, 8453, 13982}};

const char* const fileNote_Ocarina[] = {"ocarina_76.sab", "ocarina_93.sab"};
const NoteSetting instrumentNoteSettings_Ocarina[] = {{76, 45, 84, 29195, 43538},
                                                      {93, 85, 108, 14513, 29025}};

const char* const fileNote_Xiao[] = {"xiao_86.sab"};
// One recording serves the whole span, from 41 semitones below its own note 86 to 16 above it.
const NoteSetting instrumentNoteSettings_Xiao[] = {{86, 45, 102, 6625, 21792}};

const char* const fileNote_Sax[] = {"sax_51.sab", "sax_55.sab", "sax_62.sab", "sax_65.sab",
                                    "sax_69.sab", "sax_72.sab", "sax_77.sab"};
// The last row runs on to 127, the highest MIDI note, so no note above 42 is left without a row.
const NoteSetting instrumentNoteSettings_Sax[] = {{51, 42, 53, 67382, 73310}, {55, 54, 58, 53471, 59044},
                                                  {62, 59, 63, 49673, 53249}, {65, 64, 67, 45262, 53036},
                                                  {69, 68, 70, 76101, 78594}, {72, 71, 74, 42128, 44133},
                                                  {77, 75, 127, 61760, 66317}};

// The first file is recorded as note 54 whatever its name says; two rows share the 67 file.
const char* const fileNote_Trumpet[] = {"trumpet_53.sab", "trumpet_60.sab", "trumpet_67.sab",
                                        "trumpet_67.sab", "trumpet_79.sab", "trumpet_83.sab",
                                        "trumpet_85.sab"};
// The two rows for 67 have the same loop and meet at 70 and 71, covering 65 to 75 together; a new
// loop for that file must go into both.
const NoteSetting instrumentNoteSettings_Trumpet[] = {{54, 40, 56, 32350, 42409}, {60, 57, 64, 34054, 41265},
                                                      {67, 65, 70, 22549, 28474}, {67, 71, 75, 22549, 28474},
                                                      {79, 76, 80, 34303, 40716}, {83, 81, 89, 21155, 34859},
                                                      {85, 90, 108, 16655, 31974}};

const char* const fileNote_Harmonica[] = {"harmonica_60.sab", "harmonica_65.sab", "harmonica_72.sab"};
const NoteSetting instrumentNoteSettings_Harmonica[] = {
    {60, 48, 63, 28927, 31977}, {65, 64, 70, 22478, 27050}, {72, 71, 105, 14859, 19748}};

const char* const fileNote_Accordion[] = {"accordion_21.sab", "accordion_60.sab", "accordion_65.sab",
                                          "accordion_70.sab", "accordion_75.sab"};
// The first file is recorded at 21 but starts at note 45, so even its lowest note lies 24
// semitones above the recording.
const NoteSetting instrumentNoteSettings_Accordion[] = {{21, 45, 59, 21965, 83500},
                                                        {60, 60, 64, 13215, 58758},
                                                        {65, 65, 69, 17802, 50502},
                                                        {70, 70, 74, 14176, 55590},
                                                        {75, 75, 127, 2747, 71638}};

const char* const fileNote_Flute[] = {"f_61.sab", "f_70.sab", "f_76.sab", "f_79.sab", "f_85.sab", "f_91.sab"};
const NoteSetting instrumentNoteSettings_Flute[] = {{61, 40, 64, 22365, 36828}, {70, 65, 73, 20205, 31839},
                                                    {76, 74, 78, 26511, 38021}, {79, 79, 83, 25429, 36007},
                                                    {85, 84, 89, 27948, 33517}, {91, 90, 103, 45302, 51235}};

// N is deduced from both arrays, so a file added without its row, or a row without its file, does
// not compile. A wrong order still does.
template <size_t N>
SampleTable table(const char* const (&files)[N], const NoteSetting (&rows)[N]) {
    return {files, rows, int(N)};
}

}  // namespace

SampleTable SampleTable::forInstrument(int id) {
    switch (id) {
        // Needs its own case, since the default would give it the flute. The empty table has null
        // pointers and a count of 0, so the count must be checked before a row is read.
        case 108:
            return {};
        case 132:
            return table(fileNote_PanFlute, instrumentNoteSettings_PanFlute);
        case 133:
            return table(fileNote_Violin, instrumentNoteSettings_Violin);
        case 134:
            return table(fileNote_Dizi, instrumentNoteSettings_Dizi);
        case 135:
            return table(fileNote_Ocarina, instrumentNoteSettings_Ocarina);
        case 136:
            return table(fileNote_Xiao, instrumentNoteSettings_Xiao);
        case 137:
            return table(fileNote_Sax, instrumentNoteSettings_Sax);
        case 138:
            return table(fileNote_Trumpet, instrumentNoteSettings_Trumpet);
        case 139:
            return table(fileNote_Harmonica, instrumentNoteSettings_Harmonica);
        case 140:
            return table(fileNote_Accordion, instrumentNoteSettings_Accordion);
        default:
            return table(fileNote_Flute, instrumentNoteSettings_Flute);
    }
}
