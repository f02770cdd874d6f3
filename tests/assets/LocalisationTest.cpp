// Localisation: every key the sources pass to LOCALIZE_STRING, and the level titles, are in all three files.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "AssetFiles.h"
#include "LocalizationTool.h"

namespace assets {

namespace {

// Scans the C++ sources as plain text for literal LOCALIZE_STRING keys, adds the numbered
// level-title keys, then looks the whole set up in each language table. Because the keys sit in a
// set, repeated calls count once and a failure lists them in sorted order. A table that does not
// load ends the test, whereas missing keys are gathered into one message per file.
class LocalisationTest : public AssetTest {};

// The literal first arguments of LOCALIZE_STRING calls in the sources under `dir`.
void collectKeys(const std::filesystem::path& dir, std::set<std::string>& keys) {
    // Needs a quote right after the parenthesis, so a call or macro definition taking a variable
    // is passed over. A backslash pairs with its next character, which keeps an escaped quote from
    // ending the key early.
    static const std::regex call("LOCALIZE_STRING\\s*\\(\\s*\"((?:[^\"\\\\]|\\\\.)*)\"");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
            keys.insert((*it)[1]);
    }
}

}  // namespace

TEST_F(LocalisationTest, EveryKeyTheCodeAsksIsInEveryLanguage) {
    std::set<std::string> keys;
    for (const char* dir : {"Classes", "jni", "platform"})
        collectKeys(std::string(MELVARIN_SOURCE_DIR) + "/" + dir, keys);
    // Adds pianolevel0 to pianolevel11 by hand, since the scan cannot find a key whose name is
    // joined from parts.
    for (int level = 0; level <= 11; ++level) keys.insert("pianolevel" + std::to_string(level));
    for (const char* file : {"strings_en.txt", "strings_chs.txt", "strings_cht.txt"}) {
        LocalizationTool table;
        ASSERT_TRUE(table.loadStrings(file)) << file << " does not load";
        std::string missing;
        for (const std::string& key : keys)
            if (!table.getLocalizateString(key.c_str())) missing += " \"" + key + "\"";
        EXPECT_TRUE(missing.empty()) << file << " lacks" << missing;
    }
}

}  // namespace assets
