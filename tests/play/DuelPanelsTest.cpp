// The duel's status box and lobby: the rows they name, icons, and where PLAY and Invite go.
#include <gtest/gtest.h>

#include "MySpriteEx.h"
#include "play/MultiplayerStartLayer.h"
#include "play/PlayTestFixture.h"
#include "play/PlayerPanel.h"
#include "stage/LabelTTF.h"

namespace {

// Checks the duel's two views of its players, the status panel and the lobby, side by side with
// the same input. Names and icons are set by row and read back through the getters, while button
// taps are judged by the commands that reach a log set as the lobby's delegate.
class DuelPanelsTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        writePicture("music_piano.png", 64, 64);
        runScene();
    }
};

TEST_F(DuelPanelsTest, OnlyRowsZeroAndOneAreNamedAndAnIdWithoutIconKeepsThePicture) {
    PlayerPanel* panel = PlayerPanel::create(2);
    MultiplayerStartLayer* lobby = MultiplayerStartLayer::create(0);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(lobby, nullptr);
    scene->addChild(panel);
    scene->addChild(lobby);
    // Row 2 is past the last row, so both calls must leave rows 0 and 1 with their empty names.
    panel->setPlayer(2, "nobody", 24);
    lobby->setPlayer(2, "nobody", 24);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(panel->getNameLabel(row)->getString(), "");
        EXPECT_EQ(textOf(lobby->getNameButton(row)), "");
    }
    // Kept as the reference for the pointer comparisons below: id 9999 has no icon and leaves this
    // texture in place, while id 24 brings another one.
    stage::Texture2D* pianoIcon = panel->getIcon(0)->getTexture();
    panel->setPlayer(0, "ME", 9999);
    lobby->setPlayer(0, "ME", 9999);
    EXPECT_EQ(panel->getNameLabel(0)->getString(), "ME");
    EXPECT_EQ(textOf(lobby->getNameButton(0)), "ME");
    EXPECT_EQ(panel->getIcon(0)->getTexture(), pianoIcon);
    panel->setPlayer(1, "GRUMBLO", 24);
    EXPECT_NE(panel->getIcon(1)->getTexture(), pianoIcon);
    panel->setPlayerScore(1, 420);
    EXPECT_EQ(panel->getScoreLabel(1)->getString(), "420");
    // The panel made with 2 has no meter in row 0, the one made with 1 does.
    EXPECT_EQ(panel->getMeter(0), nullptr);
    EXPECT_NE(PlayerPanel::create(1)->getMeter(0), nullptr);
    // Player 0 is the upper row.
    EXPECT_GT(panel->getNameLabel(0)->getPosition().y, panel->getNameLabel(1)->getPosition().y);
}

TEST_F(DuelPanelsTest, PlayGoesToTheDelegateAndInviteDoesNothingVisible) {
    MultiplayerStartLayer* lobby = MultiplayerStartLayer::create(0);
    CommandLog game;
    lobby->delegate = &game;
    scene->addChild(lobby);
    frames(1);
    // No match ever starts here: Invite stands where player 1's name would.
    EXPECT_TRUE(lobby->getInviteButton()->isVisible());
    EXPECT_FALSE(lobby->getNameButton(1)->isVisible());
    // Tapped before PLAY, so the empty log shows that Invite itself sends nothing.
    tapButton(lobby->getInviteButton());
    frames(1);
    EXPECT_TRUE(game.calls.empty());
    EXPECT_TRUE(lobby->getInviteButton()->isVisible());
    tapButton(lobby->getPlayButton());
    EXPECT_EQ(game.calls, std::vector<std::string>{"14 0"});
}

}  // namespace
