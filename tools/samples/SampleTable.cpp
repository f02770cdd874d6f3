// The sample table: the loop points are the ones the game's instrument tables expect.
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

const SampleSpec kSamples[] = {
    {"f_61.sab", kFlute, 61, 22365, 36828},
    {"f_70.sab", kFlute, 70, 20205, 31839},
    {"f_76.sab", kFlute, 76, 26511, 38021},
    {"f_79.sab", kFlute, 79, 25429, 36007},
    {"f_85.sab", kFlute, 85, 27948, 33517},
    {"f_91.sab", kFlute, 91, 45302, 51235},
    {"pf_71.sab", kPanFlute, 71, 16118, 44026},
    {"pf_90.sab", kPanFlute, 90, 5380, 6154},
    {"violin_63.sab", kViolin, 63, 21418, 36345},
    {"violin_66.sab", kViolin, 66, 20288, 35267},
    {"violin_70.sab", kViolin, 70, 23535, 38123},
    {"violin_73.sab", kViolin, 73, 14809, 29808},
    {"violin_77.sab", kViolin, 77, 22608, 35558},
    {"violin_78.sab", kViolin, 78, 22892, 37260},
    {"violin_83.sab", kViolin, 83, 23850, 37532},
    {"violin_87.sab", kViolin, 87, 20578, 34039},
    {"violin_90.sab", kViolin, 90, 28628, 40669},
    {"dizi_82.sab", kPiccolo, 82, 14546, 19530},
    {"dizi_86.sab", kPiccolo, 86, 9577, 14785},
    {"dizi_90.sab", kPiccolo, 90, 9016, 14264},
    {"dizi_94.sab", kPiccolo, 94, 8901, 14399},
    {"dizi_98.sab", kPiccolo, 98, 8453, 13982},
    {"ocarina_76.sab", kOcarina, 76, 29195, 43538},
    {"ocarina_93.sab", kOcarina, 93, 14513, 29025},
    {"xiao_86.sab", kShakuhachi, 86, 6625, 21792},
    {"sax_51.sab", kTenorSax, 51, 67382, 73310},
    {"sax_55.sab", kTenorSax, 55, 53471, 59044},
    {"sax_62.sab", kAltoSax, 62, 49673, 53249},
    {"sax_65.sab", kAltoSax, 65, 45262, 53036},
    {"sax_69.sab", kAltoSax, 69, 76101, 78594},
    {"sax_72.sab", kAltoSax, 72, 42128, 44133},
    {"sax_77.sab", kAltoSax, 77, 61760, 66317},
    // The game plays this file as note 54, whatever its name says.
    {"trumpet_53.sab", kTrumpet, 54, 32350, 42409},
    {"trumpet_60.sab", kTrumpet, 60, 34054, 41265},
    {"trumpet_67.sab", kTrumpet, 67, 22549, 28474},
    {"trumpet_79.sab", kTrumpet, 79, 34303, 40716},
    {"trumpet_83.sab", kTrumpet, 83, 21155, 34859},
    {"trumpet_85.sab", kTrumpet, 85, 16655, 31974},
    {"harmonica_60.sab", kHarmonica, 60, 28927, 31977},
    {"harmonica_65.sab", kHarmonica, 65, 22478, 27050},
    {"harmonica_72.sab", kHarmonica, 72, 14859, 19748},
    {"accordion_21.sab", kAccordion, 21, 21965, 83500},
    {"accordion_60.sab", kAccordion, 60, 13215, 58758},
    {"accordion_65.sab", kAccordion, 65, 17802, 50502},
    {"accordion_70.sab", kAccordion, 70, 14176, 55590},
    {"accordion_75.sab", kAccordion, 75, 2747, 71638},
    {"zheng_48.sab", kKoto, 48, 0, 0},
    {"zheng_101.sab", kKoto, 101, 0, 0},
    // The piano set runs from C0 (note 12) to F5 (note 77); the game names only its two ends.
    {"pp_c0.wav", kPiano, 12, 0, 0},
    {"pp_f5.wav", kPiano, 77, 0, 0},
    // The game finds the sample directory through this file.
    {"flute.wav", kFlute, 72, 0, 0},
};

}  // namespace

std::span<const SampleSpec> sampleTable() {
    return kSamples;
}

}  // namespace samples
