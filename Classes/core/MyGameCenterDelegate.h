// Events of the game-center service and the records they carry; the defaults print a report.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A player known to the service.
struct GKPlayerCpp {
    std::string playerId;     // the service's id
    std::string alias;        // name chosen by the player
    std::string displayName;  // name shown to others
    bool isFriend = false;    // a friend of the local player
};

// One leaderboard entry.
struct GKScoreCpp {
    std::string playerId;        // who scored
    std::string category;        // leaderboard id
    int64_t value = 0;           // the score
    uint64_t context = 0;        // the app's own tag for the score
    std::string formattedValue;  // the score as shown
    int64_t rank = 0;            // place on the leaderboard
};

// Progress of one achievement.
struct GKAchievementCpp {
    bool completed = false;              // fully achieved
    std::string identifier;              // achievement id; empty when unknown
    double percentComplete = 0;          // progress, 0 to 100
    bool showsCompletionBanner = false;  // the service shows a banner on completion
};

class MyGameCenterDelegate {
public:
    bool log;  // print a report line for every event

    explicit MyGameCenterDelegate(bool log = false) : log(log) {}
    virtual ~MyGameCenterDelegate() = default;

    // The local player signed in or out.
    virtual void onLocalPlayerAuthenticationChanged();
    // The ids of the local player's friends.
    virtual void onFriendsListRecieved(const std::vector<std::string>& friendIds);
    // Details of the players asked for.
    virtual void onPlayerInfoReceived(const std::vector<GKPlayerCpp>& players);
    // Whether a submitted score arrived.
    virtual void onScoresSubmitted(bool success);
    // Leaderboard entries asked for.
    virtual void onScoresReceived(const std::vector<GKScoreCpp>& scores);
    // An achievement was reported.
    virtual void onAchievementReported(const GKAchievementCpp& achievement);
    // Whether the achievements were reset.
    virtual void onResetAchievements(bool success);
    // The local player's achievements by identifier.
    virtual void onAchievementsLoaded(const std::map<std::string, GKAchievementCpp>& achievements);
    // The leaderboard screen closed.
    virtual void onLeaderboardViewDismissed();
    // The achievements screen closed.
    virtual void onAchievementsViewDismissed();
    // Another player invited the local player to a match.
    virtual void onInviteReceived();
    // A match began.
    virtual void onMatchStarted();
    // A match ended.
    virtual void onMatchEnded();
    // A packet from the other player of the match.
    virtual void onMatchData(const char* data, int length, const char* playerId);

protected:
    // Where the default events go after their report; none unless a bridge relays them.
    virtual MyGameCenterDelegate* relayTarget() const { return nullptr; }

private:
    // Prints "\nMyGameCenterDelegate <event><details>" when logging is on.
    void report(const char* event, const std::string& details = {}) const;
};
