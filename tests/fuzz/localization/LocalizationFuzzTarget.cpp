// Fuzz entry of the localisation reader: loads the bytes as a strings file and looks keys up.
#include <cstdint>

#include "FuzzWorld.h"
#include "LocalizationTool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzworld::World::shared().put("strings_fuzz.txt", data, size);
    LocalizationTool tool;
    bool loaded = tool.loadStrings("strings_fuzz.txt");
    if (!loaded && tool.count() != 0) __builtin_trap();
    tool.getLocalizateString("piano_level_album");
    tool.getLocalizateString("");
    fuzzworld::World::settle();
    return 0;
}
