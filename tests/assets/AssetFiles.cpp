// File helpers of the asset checks.
#include "AssetFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "stage/FileUtils.h"

namespace assets {

// Locates, lists and reads the files the asset checks work on, using a directory and a name list
// set by macros. The listing functions return bare names, which assetPath must turn into full
// paths before readBytes can open them.
std::string assetPath(const std::string& name) {
    return std::string(MELVARIN_ASSET_DIR) + "/" + name;
}

bool hasAsset(const std::string& name) {
    return std::filesystem::is_regular_file(assetPath(name));
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> assetNames() {
    std::ifstream in(MELVARIN_ASSET_NAMES);
    std::vector<std::string> names;
    // Lines are kept whole: a # counts as a comment mark in the first column only, and trailing
    // spaces stay in the name.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') names.push_back(line);
    return names;
}

std::vector<std::string> assetsEndingWith(const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(MELVARIN_ASSET_DIR)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > extension.size() && name.ends_with(extension))
            names.push_back(name);
    }
    // Directory iteration has no specified order, so sorting keeps results the same between runs.
    std::sort(names.begin(), names.end());
    return names;
}

void AssetTest::SetUpTestSuite() {
    stage::FileUtils::shared()->setSearchPaths({MELVARIN_ASSET_DIR});
}

}  // namespace assets
