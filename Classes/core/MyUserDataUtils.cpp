// Mirrors the settings store into its packed copy and restores it at launch.
#include "MyUserDataUtils.h"

#include <cstdio>
#include <vector>

#include "AppContext.h"
#include "stage/UserDefault.h"

std::string MyUserDataUtils::settingsCopyPath() {
    std::string path = stage::UserDefault::getXMLFilePath();
    if (path.size() > 5) path.replace(path.size() - 4, 4, ".sht");
    return path;
}

int MyUserDataUtils::saveSettingsToFile() {
    stage::UserDefault::shared()->flush();
    std::vector<uint8_t> settings;
    std::string path = stage::UserDefault::getXMLFilePath();
    if (AppContext::readDataFromPath(path, settings) > 0)
        AppContext::packAndSaveDataToFile(settings.data(), settings.size(), path);
    return 1;
}

int MyUserDataUtils::readSettingsFromFile() {
    std::string path = stage::UserDefault::getXMLFilePath();
    std::vector<uint8_t> settings;
    // The store's own file is only a cache: without a usable copy it is discarded.
    if (AppContext::readPackedDataFromFile(settingsCopyPath(), settings) > 0)
        AppContext::writeFileReplacing(path, settings.data(), settings.size());
    else
        std::remove(path.c_str());
    stage::UserDefault::purgeSharedUserDefault();
    saveSettingsToFile();
    return 1;
}
