// The game-center bridge: duel packet decoding, receiver registration and the event reports.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MatchPacket.h"
#include "MyGameCenter.h"

namespace {

// Writes every duel event down as one line.
struct RecordingReceiver : MyGameCenterDelegateCmd {
    // Filled in call order, so comparing the whole vector checks the sequence of the callbacks as
    // well as their contents.
    std::vector<std::string> events;
    void onPlayTimeSync(long time) override { events.push_back("sync " + std::to_string(time)); }
    void onPlaySingleNote(SingleNote* n) override {
        events.push_back("note " + std::to_string(n->note) + " " + std::to_string(n->velocity) + " " +
                         std::to_string(n->instrument) + " " + std::to_string(n->duration));
    }
    void onPlayCommand(int a, int b, int c) override {
        events.push_back("command " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    }
    void onPlaySong(MPPlaySong* song) override {
        events.push_back("song " + std::to_string(song->melody) + " " + song->path);
    }
    void onLocalPlayerAuthenticationChanged() override { events.push_back("auth"); }
    void onFriendsListRecieved(const std::vector<std::string>& ids) override {
        events.push_back("friends " + std::to_string(ids.size()));
    }
    // Only the first player is written down, so the list must hold at least one. The same goes for
    // the scores in onScoresReceived.
    void onPlayerInfoReceived(const std::vector<GKPlayerCpp>& p) override {
        events.push_back("players " + p[0].alias);
    }
    // std::to_string has no bool form, so the flag is promoted to int and appears as "1" or "0".
    void onScoresSubmitted(bool ok) override { events.push_back("submitted " + std::to_string(ok)); }
    void onScoresReceived(const std::vector<GKScoreCpp>& s) override {
        events.push_back("scores " + std::to_string(s[0].value));
    }
    void onAchievementReported(const GKAchievementCpp& a) override {
        events.push_back("reported " + a.identifier);
    }
    void onResetAchievements(bool ok) override { events.push_back("reset " + std::to_string(ok)); }
    void onAchievementsLoaded(const std::map<std::string, GKAchievementCpp>& a) override {
        events.push_back("loaded " + std::to_string(a.size()));
    }
    void onLeaderboardViewDismissed() override { events.push_back("leaderboard closed"); }
    void onAchievementsViewDismissed() override { events.push_back("achievements closed"); }
    void onInviteReceived() override { events.push_back("invite"); }
    void onMatchStarted() override { events.push_back("started"); }
    void onMatchEnded() override { events.push_back("ended"); }
};

// Fills in the type and the three arguments but adds no note or song record. Those packets come
// from MatchPacket::fromNote and fromSong.
MatchPacket packet(int32_t type, int32_t a1, int32_t a2, int32_t a3) {
    MatchPacket p;
    p.type = type;
    p.args[0] = a1;
    p.args[1] = a2;
    p.args[2] = a3;
    return p;
}

// gtest builds a new fixture object for each test, so no events or registrations carry over from
// one test to the next.
class MyGameCenterTest : public ::testing::Test {
protected:
    MyGameCenter center;
    RecordingReceiver receiver;

    void SetUp() override {
        center.log = false;  // keep the test output clean; the report test turns it on
        // The center keeps this address in duelDelegate, so the receiver must stay alive for as
        // long as packets and events are delivered.
        center.setDelegate(&receiver);
    }
    // Hands an encoded packet over the way a match would. onMatchData takes chars and a signed
    // length, hence the two casts.
    void deliver(const std::vector<uint8_t>& bytes) {
        center.onMatchData(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), "opponent");
    }
};

TEST_F(MyGameCenterTest, EachPacketTypeBecomesItsDuelEvent) {
    SingleNote note{60, 250, 131, 480};
    MPPlaySong song{10203, "/songs/a.sht"};
    // The three arguments differ so that the expected "sync 7" proves the time is taken from
    // args[1], not from its neighbours 5 and 9.
    deliver(packet(MatchPacket::TimeSync, 5, 7, 9).encode());
    deliver(MatchPacket::fromNote(note).encode());
    // The negative argument shows that the sign survives encoding and decoding.
    deliver(packet(MatchPacket::Command, 3, -4, 5).encode());
    deliver(MatchPacket::fromSong(song).encode());
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"sync 7", "note 60 250 131 480", "command 3 -4 5",
                                                         "song 10203 /songs/a.sht"}));
}

// Pins the byte layout itself. A round trip through encode and decode would still pass if both
// sides moved a field together, but the other player's program would then misread it.
TEST_F(MyGameCenterTest, NoteRecordSitsAtItsWireOffsets) {
    std::vector<uint8_t> bytes = MatchPacket::fromNote(SingleNote{0x41, 2, 3, 0x1234}).encode();
    // An ASSERT, because the reads below go as far as record[29] and would run past the end of a
    // shorter buffer.
    ASSERT_EQ(bytes.size(), MatchPacket::kHeaderSize + MatchPacket::kNoteSize);
    const uint8_t* record = bytes.data() + MatchPacket::kHeaderSize;
    EXPECT_EQ(record[4], 0x41);
    EXPECT_EQ(record[8], 2);
    EXPECT_EQ(record[20], 3);
    // The duration 0x1234 lies low byte first: 0x34 at offset 28, then 0x12 at offset 29.
    EXPECT_EQ(record[28], 0x34);
    EXPECT_EQ(record[29], 0x12);
    EXPECT_EQ(bytes[0], 0x33);  // magic, little-endian
    EXPECT_EQ(bytes[1], 0x21);
    EXPECT_EQ(bytes[2], 0x23);
}

TEST_F(MyGameCenterTest, MalformedPacketsCallNothing) {
    // A packet that would be accepted as it stands, so each copy made from it below is refused for
    // its one defect alone.
    std::vector<uint8_t> sync = packet(MatchPacket::TimeSync, 5, 7, 9).encode();
    std::vector<std::vector<uint8_t>> bad;
    bad.emplace_back(sync.begin(), sync.begin() + 19);  // shorter than the header
    for (int bit = 0; bit < 32; ++bit) {                // any bit of the magic wrong
        bad.push_back(sync);
        // Flips exactly one bit: bit 13, for example, is byte 13 / 8 = 1 with mask 1 << 5 = 0x20.
        // The 32 passes cover all four bytes of the magic.
        bad.back()[bit / 8] ^= uint8_t(1 << (bit % 8));
    }
    // The header is well formed here and in the next packet, but neither type number stands for an
    // event, so both must be ignored.
    bad.push_back(packet(104, 0, 0, 0).encode());
    bad.push_back(packet(99, 0, 0, 0).encode());
    std::vector<uint8_t> note = MatchPacket::fromNote(SingleNote{60, 250, 0, 480}).encode();
    bad.emplace_back(note.begin(), note.end() - 1);  // note record one byte short
    std::vector<uint8_t> song = MatchPacket::fromSong(MPPlaySong{1, "x.sht"}).encode();
    bad.emplace_back(song.begin(), song.end() - 1);                               // path without its NUL
    bad.emplace_back(song.begin(), song.begin() + MatchPacket::kHeaderSize + 2);  // melody code cut
    for (const auto& bytes : bad) deliver(bytes);
    // A null buffer with length 0 must not be read.
    center.onMatchData(nullptr, 0, "opponent");
    // The bytes are good and only the length is wrong. It has to be tested as a signed number,
    // since -1 turned into a size_t would look like an enormous packet.
    center.onMatchData(reinterpret_cast<const char*>(sync.data()), -1, "opponent");
    EXPECT_TRUE(receiver.events.empty());
}

TEST_F(MyGameCenterTest, PacketsWithoutReceiverAreDropped) {
    // With no receiver registered, a valid packet still arrives and must be dropped without a call
    // through the null duelDelegate.
    center.removeDelegate(&receiver);
    deliver(packet(MatchPacket::TimeSync, 0, 1, 0).encode());
    EXPECT_TRUE(receiver.events.empty());
}

// Removal compares addresses, so an object that was never registered, or has since been replaced,
// cannot unhook the current receiver.
TEST_F(MyGameCenterTest, RemovingAnotherReceiverKeepsTheRegisteredOne) {
    RecordingReceiver other;
    center.removeDelegate(&other);
    EXPECT_EQ(center.duelDelegate, &receiver);
    center.removeDelegate(&receiver);
    EXPECT_EQ(center.duelDelegate, nullptr);
}

// Each service callback on the center is passed on to the receiver once and in order. The list
// details are reduced to a count or the first entry by RecordingReceiver.
TEST_F(MyGameCenterTest, ServiceEventsReachTheReceiver) {
    center.onLocalPlayerAuthenticationChanged();
    center.onFriendsListRecieved({"a", "b"});
    // The alias is the second field, so "al" is expected below and not the display name "Al".
    center.onPlayerInfoReceived({GKPlayerCpp{"id", "al", "Al", false}});
    center.onScoresSubmitted(true);
    center.onScoresReceived({GKScoreCpp{"id", "best", 9000, 0, "9,000", 1}});
    center.onAchievementReported(GKAchievementCpp{true, "first", 100, true});
    center.onResetAchievements(false);
    center.onAchievementsLoaded({{"first", GKAchievementCpp{}}});
    center.onLeaderboardViewDismissed();
    center.onAchievementsViewDismissed();
    center.onInviteReceived();
    center.onMatchStarted();
    center.onMatchEnded();
    EXPECT_EQ(receiver.events,
              (std::vector<std::string>{"auth", "friends 2", "players al", "submitted 1", "scores 9000",
                                        "reported first", "reset 0", "loaded 1", "leaderboard closed",
                                        "achievements closed", "invite", "started", "ended"}));
}

TEST_F(MyGameCenterTest, NothingIsAvailable) {
    // The queries answer false even though a receiver is registered: having a delegate does not
    // make the service available.
    EXPECT_FALSE(center.isSupportMultiPlayer());
    EXPECT_FALSE(center.isSupportLeaderboard());
    EXPECT_FALSE(center.isLocalPlayerAuthenticated());
    EXPECT_FALSE(center.isMatchStarted());
    EXPECT_EQ(center.getAchievementByID("first_song").identifier, "");
}

TEST(MyGameCenterReport, PrintsEventsWithTheirDetails) {
    // No delegate is set here, so the reports below are printed whether or not anyone receives the
    // events.
    MyGameCenter center;  // logs by default
    ::testing::internal::CaptureStdout();
    center.onScoresSubmitted(false);
    center.onResetAchievements(true);
    center.onFriendsListRecieved({"p1", "p2"});
    center.onPlayerInfoReceived({GKPlayerCpp{"id7", "al", "Al", true}});
    // Each report starts with a newline instead of ending with one, so the output opens with an
    // empty line and has no newline at its end. Reading the captured text also ends the capture,
    // which gtest needs before another one can begin.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "\nMyGameCenterDelegate onScoresSubmitted - Score submission unsuccessful"
              "\nMyGameCenterDelegate onResetAchievements - Achievements reset successfully"
              "\nMyGameCenterDelegate onFriendsListRecieved\nNumber Of Friends: 2\nFriend ID's:\np1\np2"
              "\nMyGameCenterDelegate onPlayerInfoReceived\nPlayers:\n1.\nPlayerID: id7\nAlias: al"
              "\nDisplay Name: Al\nIs Friend: Yes");
}

TEST(MyGameCenterReport, SilentWithoutLogFlag) {
    // Used directly, MyGameCenterDelegate prints nothing unless its log flag is switched on,
    // whereas MyGameCenter logs from the start.
    MyGameCenterDelegate quiet;
    ::testing::internal::CaptureStdout();
    quiet.onMatchEnded();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
