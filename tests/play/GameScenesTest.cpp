// The scene manager's game scene and the globe it opens.
#include <gtest/gtest.h>

#include "play/PlayModeMenu.h"
#include "play/PlayScene2.h"
#include "play/PlayTestFixture.h"
#include "screens/PlayWorldScene.h"
#include "screens/StartScene2.h"

namespace {

// Follows the scene manager from the game scene to the globe and back, checking which layer is on
// top after each change. Each step waits out the transition before it looks at the running scene.
class GameScenesTest : public PlayTest {
protected:
    // The first layer of the running scene once the transition is over.
    stage::Node* shownLayer() {
        frames(40);
        stage::Scene* running = stage::Director::shared()->getRunningScene();
        // Null when no scene runs or it has no children. The casts in the test pass null on, so
        // their ASSERT stops it.
        return running && !running->getChildren().empty() ? running->getChildren()[0] : nullptr;
    }
};

TEST_F(GameScenesTest, TheGameModeOpensOnItsMenuAndTheGlobeGoesBackWhereItCameFrom) {
    runScene();
    makeCurrentSong("Song");
    SceneManager::startPianoGameMode(8, false);
    auto* game = dynamic_cast<PlayScene2*>(shownLayer());
    ASSERT_NE(game, nullptr);
    EXPECT_NE(game->getPlayModeMenu(), nullptr);
    EXPECT_EQ(AppContext::sharedContext()->commandTarget, game);

    game->playCommand(44, 0);
    auto* world = dynamic_cast<PlayWorldScene*>(shownLayer());
    ASSERT_NE(world, nullptr);
    world->keyBackClicked();
    // The layer is fetched again, since the earlier game pointer belongs to a scene that was
    // replaced.
    ASSERT_NE(dynamic_cast<PlayScene2*>(shownLayer()), nullptr);

    // Set before the globe opens; with it, the back key leads to the start screen instead of the
    // game.
    AppContext::sharedContext()->cameFromMenu = true;
    SceneManager::startPianoWorld(1);
    world = dynamic_cast<PlayWorldScene*>(shownLayer());
    ASSERT_NE(world, nullptr);
    world->keyBackClicked();
    EXPECT_NE(dynamic_cast<StartScene2*>(shownLayer()), nullptr);
}

}  // namespace
