// What the asset checks share: where the built assets are, reading them, and the list of names the game
// opens.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// Full path of a file in the built asset directory.
std::string assetPath(const std::string& name);

// True when the asset directory holds `name`.
bool hasAsset(const std::string& name);

// The file's bytes; empty when it cannot be read.
std::vector<uint8_t> readBytes(const std::string& path);

// The names of the committed name list (comments and blank lines left out).
std::vector<std::string> assetNames();

// Every file of the asset directory whose name ends in `extension`, sorted.
std::vector<std::string> assetsEndingWith(const std::string& extension);

// Points the engine's file access at the asset directory, as the host does.
class AssetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
};

}  // namespace assets
