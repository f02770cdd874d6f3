// The game scene's competition run over a generated play list, and its duel lobby and peer songs.
#include <gtest/gtest.h>

#include <fstream>

#include "AppUIDefinition.h"
#include "MatchPacket.h"
#include "MyGameCenter.h"
#include "PianoPlayer.h"
#include "PianoPlayerTestSupport.h"
#include "SongList.h"
#include "notes/ScoreEventCode.h"
#include "play/MultiplayerStartLayer.h"
#include "play/PlayDoneMenu2.h"
#include "play/PlayScene2.h"
#include "play/PlayTestFixture.h"

namespace {

// Drives the game scene frame by frame through competition runs, and through a duel's lobby and a
// song sent by the peer. A competition test writes the packed play list and its songs first, then
// calls open(), because the first song's box or the result is already up when open() returns. From
// there the frames let a box close itself, playSong() runs the song to its end, and score events
// sent as commands change life and score. Test and scene share the AppContext singleton, which
// holds the competition mode, instrument, current song and total.
constexpr int kBoxFrames = 215;  // the 3.5 s of a self-closing box, and a little more

class CompetitionTest : public PlayTest {
protected:
    // Null until open() sets it. It points into the running scene, which owns the layer, so
    // another open() replaces it.
    PlayScene2* game = nullptr;

    // Starting from instrument 0 lets the peer song test see the change to 128.
    void SetUp() override {
        PlayTest::SetUp();
        AppContext::sharedContext()->setInstrument(0);
    }

    // The competition list: songs "a.mid", "b.mid", ... of two notes each.
    void writeCompetition(int songs) {
        std::string list = "{\"name\": \"playlist_rockband_1.txt\", \"list\": [";
        for (int i = 0; i < songs; ++i) {
            // One letter per song, so the names stay plain letters up to 26 songs.
            std::string name = std::string(1, char('a' + i)) + ".mid";
            miditest::Bytes bytes = playertest::songFile({{400, 60, 200}, {700, 62, 200}});
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before a scene can read it.
            std::ofstream(dir + name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            // The comma goes in front of all entries but the first. For i = 1 this appends a
            // comma, then "Song B" with the path "b.mid", a bare name because the file lies in
            // dir.
            list += std::string(i ? ", " : "") + "{\"title\": \"Song " + char('A' + i) + "\", \"path\": \"" +
                    name + "\", \"melody\": 0, \"instr\": 0}";
        }
        // With zero songs this text would be 47 bytes, under the 50 a packed file needs, so the
        // empty list test writes its own padded one.
        writePacked("playlist_rockband_1.txt", list + "]}", ".pls");
    }

    // The game scene opened as a competition (or a duel) and laid out as "Play" does.
    void open(bool duel = false) {
        // Written on both paths, so a mode left by an earlier open() does not carry over.
        AppContext::sharedContext()->competitionMode = duel ? 0 : 1;
        AppContext::sharedContext()->sharedAppUIDef()->setScreenSize(480, 800);
        stage::Director::shared()->runWithScene(PlayScene2::scene(duel));
        frames(1);
        game = dynamic_cast<PlayScene2*>(stage::Director::shared()->getRunningScene()->getChildren()[0]);
        // A failed ASSERT returns from open() before the command below can reach a null layer.
        ASSERT_NE(game, nullptr);
        // 107 is what the play-mode menu sends for "Play". A duel skips it and stays in its lobby.
        if (!duel) game->playCommand(107, 0);
    }

    PianoPlayer* player() { return AppContext::sharedContext()->sharePianoPlayer(); }

    // Frames until the run has ended or the next song's box is up, bounded.
    void playSong() {
        // Returns at once unless a song is playing, so the box must have closed first. The bound
        // is 10 s at 60 frames a second; reaching it reports nothing here, and the checks after
        // the call catch it.
        for (int i = 0; i < 600 && game->getRunState() == RunState::Playing; ++i) frames(1);
    }
};

// Life is followed through the whole run: 40 at the start, 38 after two missed notes, then 38 more
// misses to end it.
TEST_F(CompetitionTest, EachSongWaitsForItsBoxAndLifeCarriesOverUntilItRunsOut) {
    writeCompetition(3);
    open();
    ASSERT_NE(shownBox(game), nullptr);
    EXPECT_EQ(textOf(shownBox(game)->getTitleButton()), "NEXT");
    EXPECT_EQ(shownBox(game)->getMessageLabel()->getString(), "Song A");
    EXPECT_EQ(game->getLife(), 40);
    // Nothing falls while the box shows.
    frames(kBoxFrames - 10);
    // 205 frames have passed since the box went up, 5 short of the 210 that 3.5 s take. The 10
    // frames below cross that mark.
    EXPECT_NE(game->getRunState(), RunState::Playing);
    EXPECT_TRUE(player()->isPaused());
    frames(10);
    ASSERT_EQ(game->getRunState(), RunState::Playing);
    EXPECT_EQ(shownBox(game), nullptr);
    playSong();
    // Both notes of the first song passed untouched.
    int lifeAfterFirst = game->getLife();
    EXPECT_EQ(lifeAfterFirst, 38);
    EXPECT_EQ(game->getCompetitionIndex(), 1);
    ASSERT_NE(shownBox(game), nullptr);
    EXPECT_EQ(shownBox(game)->getMessageLabel()->getString(), "Song B");
    frames(kBoxFrames);
    // Life stays at 38 instead of going back to 40 for the new song.
    EXPECT_EQ(game->getLife(), lifeAfterFirst);
    // One miss per point of life left, so the run ends inside song B, before its own notes are
    // needed.
    for (int i = 0; i < lifeAfterFirst; ++i)
        game->playCommand(ScoreEventCode::kCommand, ScoreEventCode::kMissNote);
    frames(1);
    // The index still names song B: running out of life does not step to the next song.
    EXPECT_EQ(game->getCompetitionIndex(), 1);
    ASSERT_NE(game->getResultMenu(), nullptr);
    EXPECT_EQ(game->getResultMenu()->getScoreLabel(), nullptr) << "not the failed panel";
    EXPECT_EQ(shownBox(game), nullptr);
}

TEST_F(CompetitionTest, AListRunOutPassesWithTheWholeScore) {
    writeCompetition(2);
    open();
    // Read before the run, because the result panel books the score into the total as soon as it
    // is set up.
    int scoreBefore = AppContext::sharedContext()->getUserScore();
    for (int song = 0; song < 2; ++song) {
        frames(kBoxFrames);
        // Sent after the box has closed, while the song is running. It adds 20 points and leaves
        // the song's own two notes to be missed.
        game->playCommand(ScoreEventCode::kCommand, ScoreEventCode::make(ScoreEventCode::Perfect, 20));
        playSong();
    }
    ASSERT_NE(game->getResultMenu(), nullptr);
    EXPECT_NE(game->getResultMenu()->getScoreLabel(), nullptr) << "not the passed panel";
    // Two perfects and four missed notes.
    EXPECT_EQ(game->getRunScore(), 2 * 20 - 4 * ScoreEventCode::pointsOf(ScoreEventCode::kMissNote));
    // The total is floored at 0, so a run score below zero cannot make it negative.
    EXPECT_EQ(game->getResultMenu()->getNewTotal(), std::max(scoreBefore + game->getRunScore(), 0));
}

TEST_F(CompetitionTest, AnEmptyListPassesAtOnceWithNothing) {
    // Packed files hold at least 50 bytes.
    writePacked("playlist_rockband_1.txt",
                "{\"name\": \"playlist_rockband_1.txt\", \"list\": [], \"padding\": \"to fifty bytes\"}",
                ".pls");
    // No song means no box to wait for, so the result panel is up without running another frame.
    open();
    ASSERT_NE(game->getResultMenu(), nullptr);
    EXPECT_NE(game->getResultMenu()->getScoreLabel(), nullptr) << "not the passed panel";
    EXPECT_EQ(game->getRunScore(), 0);
}

TEST_F(CompetitionTest, LeavingForAnotherScreenEndsTheCompetitionButReplayKeepsIt) {
    writeCompetition(1);
    struct Case {
        int command;
        int mode;  // competitionMode after it
    };
    // 2 is the panels' replay, 3 their song book, 5 their home button, and 44 opens the globe. The
    // loop works because open() puts the mode back to 1 for the next case.
    for (const Case& c : {Case{2, 1}, Case{3, 0}, Case{5, 0}, Case{42, 0}, Case{44, 0}}) {
        open();
        game->playCommand(c.command, 0);
        // Checked before any frame runs: the mode changes within the command itself, not when the
        // next screen appears.
        EXPECT_EQ(AppContext::sharedContext()->competitionMode, c.mode) << c.command;
        frames(40);
    }
}

TEST_F(CompetitionTest, DuelPlayWithoutAMatchAsksForAnInvitation) {
    open(true);
    MultiplayerStartLayer* lobby = game->getLobby();
    ASSERT_NE(lobby, nullptr);
    // While the lobby is up the pause button sends 5, the panels' home command. It returns to 11
    // once the lobby is gone.
    EXPECT_EQ(game->getPauseButton()->command, 5);
    tapButton(lobby->getPlayButton());
    MyMessageBox* box = shownBox(game);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMessageLabel()->getString(),
              AppContext::LOCALIZE_STRING("Please Invite", "Please Invite a player to play the game"));
    frames(kBoxFrames);
    EXPECT_EQ(shownBox(game), nullptr);
    EXPECT_EQ(game->getLobby(), lobby);
    game->removeAllMenu();
    EXPECT_EQ(game->getLobby(), nullptr);
    EXPECT_EQ(game->getPauseButton()->command, 11);
}

TEST_F(CompetitionTest, APanelOpenedOverTheLobbyTakesItDown) {
    open(true);
    ASSERT_NE(game->getLobby(), nullptr);
    // Called directly with no frame after it, so the lobby has to be gone by the time the call
    // returns.
    game->showPlayModeMenu();
    EXPECT_EQ(game->getLobby(), nullptr);
    EXPECT_EQ(game->getPauseButton()->command, 11);
    EXPECT_NE(game->getPlayModeMenu(), nullptr);
}

TEST_F(CompetitionTest, APeerSongPlaysOnlyByAKnownPlainName) {
    writeCompetition(1);
    open(true);
    MyGameCenter* bridge = AppContext::sharedContext()->sharedGameCenter();
    // Encodes a song message and hands its bytes to the bridge as if the peer had sent them. The
    // checks run straight after, so the message must be handled within the call.
    auto send = [&](const std::string& path) {
        MPPlaySong song;
        song.path = path;
        std::vector<uint8_t> packet = MatchPacket::fromSong(song).encode();
        bridge->onMatchData(reinterpret_cast<const char*>(packet.data()), int(packet.size()), "peer");
    };
    // An absolute path, a path that climbs out of the directory, and a plain name that no list or
    // file here provides.
    for (const char* refused : {"/etc/x.mid", "../x.sht", "missing.mid"}) {
        send(refused);
        EXPECT_EQ(AppContext::sharedContext()->currentSong, nullptr) << refused;
        EXPECT_EQ(game->getRunState(), RunState::Menu) << refused;
    }
    send("a.mid");
    ASSERT_NE(AppContext::sharedContext()->currentSong, nullptr);
    EXPECT_EQ(AppContext::sharedContext()->getInstrument(), 128);
    EXPECT_EQ(game->getRunState(), RunState::Playing);
}

}  // namespace
