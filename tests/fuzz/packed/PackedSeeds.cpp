// Writes the settings seeds of the packed-file fuzz target: a store's file as the game writes it, plain
// (the entry packs it) and packed (as its copy).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppContext.h"
#include "SeedWriter.h"

namespace {

const std::string kSettings =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n"
    "<userscore>1234</userscore>\n<username>Ann &amp; Bo</username>\n<key333>1800003601</key333>\n"
    "</userDefaultRoot>\n";

// The settings packed as the game packs its copy.
std::vector<unsigned char> Packed() {
    char pattern[] = "/tmp/melvarin-seeds-XXXXXX";
    std::string dir = std::string(mkdtemp(pattern)) + "/";
    std::vector<uint8_t> bytes;
    if (AppContext::packAndSaveDataToFile(kSettings.data(), kSettings.size(), dir + "game2.lib") == 1)
        AppContext::readDataFromPath(dir + "game2.sht", bytes);
    std::remove((dir + "game2.sht").c_str());
    std::remove(dir.c_str());
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

}  // namespace

int main(int argc, char** argv) {
    return fuzzseeds::writeSeeds(
        argc, argv,
        {
            {"settings.xml", std::vector<unsigned char>(kSettings.begin(), kSettings.end())},
            {"settings.sht", Packed()},
        },
        [](const std::vector<unsigned char>&) { return true; });
}
