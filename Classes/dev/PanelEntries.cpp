// The developer entries of panels that nothing live opens: the start menu with a command sent to it,
// the options with their page menu, the recommended songs and the ranking list.
#include "PanelEntries.h"

#include <cstdlib>

#include "AppContext.h"
#include "screens/PianoSettingsView.h"
#include "screens/RankingScene.h"
#include "screens/RecommendSongLayer.h"
#include "screens/StartScene2.h"
#include "stage/Scene.h"

stage::Scene* createMenuCommandScene(const std::string& args, std::string& error) {
    char* end = nullptr;
    long command = std::strtol(args.c_str(), &end, 10);
    if (args.empty() || *end != '\0' || command < 0 || command > 1000) {
        error = "menu needs a command number, as in menu:105";
        return nullptr;
    }
    stage::Scene* scene = StartScene2::scene();
    for (stage::Node* child : scene->getChildren())
        if (auto* menu = dynamic_cast<StartScene2*>(child)) menu->playCommand(static_cast<int>(command), 0);
    return scene;
}

stage::Scene* createSettingsPagesScene(const std::string& args, std::string& error) {
    (void)args, (void)error;
    AppContext::sharedContext()->setNonStopPlay(false);
    return PianoSettingsView::scene();
}

stage::Scene* createRecommendScene(const std::string& args, std::string& error) {
    (void)args, (void)error;
    return RecommendSongLayer::scene();
}

stage::Scene* createRankingScene(const std::string& args, std::string& error) {
    (void)args, (void)error;
    return RankingScene::scene();
}
