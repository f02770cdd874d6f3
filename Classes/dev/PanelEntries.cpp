// The developer entries of panels that nothing live opens: the start menu with a command sent to it,
// the options with their page menu, the recommended songs and the ranking list.
#include "PanelEntries.h"

#include "AppContext.h"
#include "CommandEntry.h"
#include "screens/PianoSettingsView.h"
#include "screens/RankingScene.h"
#include "screens/RecommendSongLayer.h"
#include "screens/StartScene2.h"
#include "stage/Scene.h"

stage::Scene* createMenuCommandScene(const std::string& args, std::string& error) {
    return openWithCommand<StartScene2>(args, "menu needs a command number, as in menu:105", error);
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
