// The developer entries "solo", "tutorial", "competition" and "duel".
#include "SoloEntry.h"

#include "AppContext.h"
#include "play/PlayScene2.h"
#include "play/PlaySceneSolo2.h"
#include "play/TutorialScene.h"

stage::Scene* createSoloScene(const std::string& args, std::string& error) {
    (void)args, (void)error;
    // Drops a song that an earlier scene, such as one from createPlaySongScene, may have left in
    // the shared context.
    AppContext::sharedContext()->setSongItem(nullptr);
    return PlaySceneSolo2::scene();
}

stage::Scene* createTutorialScene(const std::string& args, std::string& error) {
    (void)args, (void)error;
    return TutorialScene::scene();
}

stage::Scene* createCompetitionScene(const std::string& args, std::string& error) {
    (void)args, (void)error;
    AppContext* context = AppContext::sharedContext();
    context->setInstrument(0);
    // Stored before the scene is made, since the call carries no mode. The value stays in the
    // context until something resets it, as createPlaySongScene does.
    context->competitionMode = 1;
    return PlayScene2::scene(false);
}

stage::Scene* createDuelScene(const std::string& args, std::string& error) {
    (void)args, (void)error;
    // The flag is what sets this call apart from the song and competition entries, which pass
    // false.
    return PlayScene2::scene(true);
}
