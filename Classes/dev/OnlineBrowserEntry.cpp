// The developer entry of the online song browser, which nothing live opens.
#include "OnlineBrowserEntry.h"

#include "screens/SongOnlineScene.h"
#include "stage/Scene.h"

stage::Scene* createOnlineBrowserScene(const std::string& args, std::string& error) {
    // The match is exact, so any other text, even "69 ", is refused before a scene is made.
    if (!args.empty() && args != "69") {
        error = "songs-online takes nothing or 69 (the search panel), as in songs-online:69";
        return nullptr;
    }
    stage::Scene* scene = SongOnlineScene::scene(SongOnlineScene::kOnlineMode, false);
    if (args.empty()) return scene;
    // The browser is found by type among the scene's children; the cast gives null for other
    // nodes, which are passed over.
    for (stage::Node* child : scene->getChildren())
        if (auto* browser = dynamic_cast<SongOnlineScene*>(child))
            browser->playCommand(SongOnlineScene::kShowSearch, 0);
    return scene;
}
