// Fuzz entry of the packed-file reader (songs ".sht", lists ".pls") and of the settings copy restored
// from such a file at launch: unpacks the bytes; restores them as the settings copy; and packs them as the
// settings a copy holds, restores that and reads the settings back.
#include <cstdint>
#include <vector>

#include "AppContext.h"
#include "FuzzWorld.h"
#include "MyUserDataUtils.h"
#include "stage/UserDefault.h"

namespace {

// Restores the settings from their copy, as a launch does, and reads two of them.
void readSettings() {
    MyUserDataUtils::readSettingsFromFile();
    stage::UserDefault* settings = stage::UserDefault::shared();
    settings->getIntegerForKey("userscore", 0);
    settings->getStringForKey("username", "");
    stage::UserDefault::purgeSharedUserDefault();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzworld::World& world = fuzzworld::World::shared();
    std::vector<uint8_t> payload;
    int length = AppContext::unPackedData(data, size, payload);
    if (length != static_cast<int>(payload.size())) __builtin_trap();

    world.put("game2.sht", data, size);
    readSettings();
    if (AppContext::packAndSaveDataToFile(data, size, world.dir() + "game2.lib") == 1) readSettings();
    return 0;
}
