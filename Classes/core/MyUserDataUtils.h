// Mirrors the settings store into its packed copy and restores it at launch.
#pragma once

#include <string>

class MyUserDataUtils {
public:
    // Flushes the store and writes its packed copy beside it; answers 1.
    static int saveSettingsToFile();
    // Rebuilds the store's file from its packed copy (discarding it when no copy exists),
    // then saves again so the copy exists from the first launch on; answers 1.
    static int readSettingsFromFile();
    // Path of the packed settings copy: the store's file with ".sht" as extension.
    static std::string settingsCopyPath();
};
