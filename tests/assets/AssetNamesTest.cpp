// Every file the game opens by name is in the asset directory.
#include "AssetFiles.h"

namespace assets {

TEST(AssetNamesTest, EveryNameTheGameOpensExists) {
    std::vector<std::string> names = assetNames();
    ASSERT_GT(names.size(), 200u) << "the name list is missing or cut short";
    std::string missing;
    for (const std::string& name : names)
        if (!hasAsset(name)) missing += " " + name;
    EXPECT_TRUE(missing.empty()) << "missing from " << MELVARIN_ASSET_DIR << ":" << missing;
}

}  // namespace assets
