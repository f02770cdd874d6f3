// Fuzz entry of the packed-file reader (songs ".sht", lists ".pls") and of the settings copy restored
// from such a file at launch: unpacks the bytes, then restores them as the settings copy and reads the
// settings back.
#include <cstdint>
#include <vector>

#include "AppContext.h"
#include "FuzzWorld.h"
#include "MyUserDataUtils.h"
#include "stage/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzworld::World& world = fuzzworld::World::shared();
    std::vector<uint8_t> payload;
    int length = AppContext::unPackedData(data, size, payload);
    if (length != static_cast<int>(payload.size())) __builtin_trap();

    world.put("game2.sht", data, size);
    MyUserDataUtils::readSettingsFromFile();
    stage::UserDefault* settings = stage::UserDefault::shared();
    settings->getIntegerForKey("userscore", 0);
    settings->getStringForKey("username", "");
    stage::UserDefault::purgeSharedUserDefault();
    return 0;
}
