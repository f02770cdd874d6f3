// The developer entries "solo" and "tutorial".
#include "SoloEntry.h"

#include "AppContext.h"
#include "play/PlaySceneSolo2.h"
#include "play/TutorialScene.h"

stage::Scene* createSoloScene(const std::string& args, std::string& error) {
    (void)args, (void)error;
    AppContext::sharedContext()->setSongItem(nullptr);
    return PlaySceneSolo2::scene();
}

stage::Scene* createTutorialScene(const std::string& args, std::string& error) {
    (void)args, (void)error;
    return TutorialScene::scene();
}
