// The game-center bridge: on this platform no service exists, so queries answer "not available",
// operations do nothing, and incoming duel packets are decoded for the registered scene.
#pragma once

#include "MyGameCenterDelegateCmd.h"

class MyGameCenter : public MyGameCenterDelegate {
public:
    MyGameCenterDelegateCmd* duelDelegate = nullptr;  // the one duel receiver; not owned

    MyGameCenter() : MyGameCenterDelegate(true) {}

    // --- queries: nothing is available ---------------------------------------
    bool isSupportMultiPlayer() const { return false; }
    bool isSupportLeaderboard() const { return false; }
    bool isLocalPlayerAuthenticated() const { return false; }
    bool isMatchStarted() const { return false; }
    // An achievement with an empty identifier.
    GKAchievementCpp getAchievementByID(const std::string& id) const;

    // --- service operations: nothing to do without a service -------------------
    void authenticateLocalPlayer() {}
    void getLocalPlayerFriends() {}
    void getPlayerInfo(const std::vector<std::string>& playerIds) { (void)playerIds; }
    void submitScoreToCatagory2(long long score, const std::string& category) { (void)score, (void)category; }
    void retrieveTopTenAllTimeGlobalScores(const std::string& category) { (void)category; }
    void retrieveScoresForPlayersToday(const std::vector<std::string>& ids, const std::string& category) {
        (void)ids, (void)category;
    }
    void retrieveScoresForPlayersThisWeek(const std::vector<std::string>& ids, const std::string& category) {
        (void)ids, (void)category;
    }
    void retrieveScoresForPlayersAllTime(const std::vector<std::string>& ids, const std::string& category) {
        (void)ids, (void)category;
    }
    void reportAchievement(const std::string& id, float percent, bool banner) {
        (void)id, (void)percent, (void)banner;
    }
    void resetAchievements() {}
    void reportCachedAchievements() {}
    void saveCachedAchievements() {}
    void showLeaderBoard() {}
    void showAchievements() {}
    void setupMultiplayerGame() {}

    // --- duel sending: no match to send to -------------------------------------
    void sendPlaySingleNote(SingleNote* note) { (void)note; }
    void sendPlayTimeSync(long time) { (void)time; }
    void sendCommand(int command, int arg2, int arg3) { (void)command, (void)arg2, (void)arg3; }
    void startPlayGame(MPPlaySong* song) { (void)song; }

    // Makes `receiver` the one duel receiver.
    void setDelegate(MyGameCenterDelegateCmd* receiver) { duelDelegate = receiver; }
    // Clears the receiver only when it is `receiver` (a later scene may have replaced it).
    void removeDelegate(MyGameCenterDelegateCmd* receiver);

    // Decodes a duel packet into one duel event for the receiver; malformed packets are ignored.
    // The other events are reported and passed on to the receiver unchanged.
    void onMatchData(const char* data, int length, const char* playerId) override;

protected:
    MyGameCenterDelegate* relayTarget() const override { return duelDelegate; }
};
