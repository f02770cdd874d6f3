// Default game-center events: a report on the standard output, then the event passed on.
#include "MyGameCenterDelegate.h"

#include <iostream>
#include <sstream>

namespace {

// Turns each game-center event into one text report and then hands the same event to the object
// named by relayTarget(), if there is one. The helpers here format the records into lines that
// start with a line break, and report() adds the event name and prints them when logging is on.
// Relaying does not depend on logging, so a silent bridge still forwards its events. Raw match
// data is the exception: it is reported but not relayed.
const char* yesNo(bool value) {
    return value ? "Yes" : "No";
}

std::string achievementDetails(const GKAchievementCpp& a) {
    std::ostringstream out;
    out << "\nIdentifier: " << a.identifier << "\nPercentComplete: " << a.percentComplete
        << "\nIs Completed: " << yesNo(a.completed)
        << "\nShows Completion Banner: " << yesNo(a.showsCompletionBanner);
    return out.str();
}

std::string friendsDetails(const std::vector<std::string>& ids) {
    std::string details = "\nNumber Of Friends: " + std::to_string(ids.size()) + "\nFriend ID's:";
    // An empty list still prints its count of 0 and the heading, with no lines after it.
    for (const std::string& id : ids) details += "\n" + id;
    return details;
}

std::string playersDetails(const std::vector<GKPlayerCpp>& players) {
    std::ostringstream out;
    out << "\nPlayers:";
    // The index starts at 0 but the printed number at 1, so the first player appears as "1.".
    for (size_t i = 0; i < players.size(); ++i) {
        const GKPlayerCpp& p = players[i];
        out << "\n"
            << i + 1 << ".\nPlayerID: " << p.playerId << "\nAlias: " << p.alias
            << "\nDisplay Name: " << p.displayName << "\nIs Friend: " << yesNo(p.isFriend);
    }
    return out.str();
}

std::string scoresDetails(const std::vector<GKScoreCpp>& scores) {
    std::ostringstream out;
    out << "\nScores:";
    // Entries are numbered by their position in the vector, starting at 1; the leaderboard place
    // is the separate Rank line, so the two can differ.
    for (size_t i = 0; i < scores.size(); ++i) {
        const GKScoreCpp& s = scores[i];
        out << "\n"
            << i + 1 << ".\nPlayerID: " << s.playerId << "\nCatagory: " << s.category
            << "\nValue: " << s.value << "\nContext: " << s.context
            << "\nFormatted Value: " << s.formattedValue << "\nRank: " << s.rank;
    }
    return out.str();
}

}  // namespace

void MyGameCenterDelegate::report(const char* event, const std::string& details) const {
    // The text starts with a line break instead of ending with one, so the explicit flush is what
    // pushes the last report out at once.
    if (log) std::cout << "\nMyGameCenterDelegate " << event << details << std::flush;
}

void MyGameCenterDelegate::onLocalPlayerAuthenticationChanged() {
    report("onLocalPlayerAuthenticationChanged");
    // The target is asked for at each event, so a receiver changed between events takes effect
    // with the next one. A relayTarget() that returned this same object would make the call
    // recurse without end.
    if (auto* next = relayTarget()) next->onLocalPlayerAuthenticationChanged();
}

void MyGameCenterDelegate::onFriendsListRecieved(const std::vector<std::string>& friendIds) {
    report("onFriendsListRecieved", friendsDetails(friendIds));
    if (auto* next = relayTarget()) next->onFriendsListRecieved(friendIds);
}

void MyGameCenterDelegate::onPlayerInfoReceived(const std::vector<GKPlayerCpp>& players) {
    report("onPlayerInfoReceived", playersDetails(players));
    if (auto* next = relayTarget()) next->onPlayerInfoReceived(players);
}

void MyGameCenterDelegate::onScoresSubmitted(bool success) {
    report("onScoresSubmitted",
           success ? " - Score submitted Successfully" : " - Score submission unsuccessful");
    // The receiver is called through the virtual method: its own override runs, or this default,
    // which then prints again if the receiver's own `log` is set.
    if (auto* next = relayTarget()) next->onScoresSubmitted(success);
}

void MyGameCenterDelegate::onScoresReceived(const std::vector<GKScoreCpp>& scores) {
    report("onScoresReceived", scoresDetails(scores));
    if (auto* next = relayTarget()) next->onScoresReceived(scores);
}

void MyGameCenterDelegate::onAchievementReported(const GKAchievementCpp& achievement) {
    report("onAchievementReported", achievementDetails(achievement));
    if (auto* next = relayTarget()) next->onAchievementReported(achievement);
}

void MyGameCenterDelegate::onResetAchievements(bool success) {
    report("onResetAchievements",
           success ? " - Achievements reset successfully" : " - Reset Achievements unsuccessful");
    if (auto* next = relayTarget()) next->onResetAchievements(success);
}

void MyGameCenterDelegate::onAchievementsLoaded(const std::map<std::string, GKAchievementCpp>& achievements) {
    std::string details;
    // The reports follow the map's key order, but the identifier printed is the one in the record,
    // not the key. An empty map leaves the details empty, so just the event name is printed.
    for (const auto& entry : achievements) details += achievementDetails(entry.second);
    report("onAchievementsLoaded", details);
    if (auto* next = relayTarget()) next->onAchievementsLoaded(achievements);
}

void MyGameCenterDelegate::onLeaderboardViewDismissed() {
    report("onLeaderboardViewDismissed");
    if (auto* next = relayTarget()) next->onLeaderboardViewDismissed();
}

void MyGameCenterDelegate::onAchievementsViewDismissed() {
    report("onAchievementsViewDismissed");
    if (auto* next = relayTarget()) next->onAchievementsViewDismissed();
}

void MyGameCenterDelegate::onInviteReceived() {
    report("onInviteReceived");
    if (auto* next = relayTarget()) next->onInviteReceived();
}

void MyGameCenterDelegate::onMatchStarted() {
    report("onMatchStarted");
    if (auto* next = relayTarget()) next->onMatchStarted();
}

void MyGameCenterDelegate::onMatchEnded() {
    report("onMatchEnded");
    if (auto* next = relayTarget()) next->onMatchEnded();
}

void MyGameCenterDelegate::onMatchData(const char*, int, const char*) {
    // There is no relay step here: a bridge that overrides this event has to deliver the packet
    // itself, as MyGameCenter does after decoding it.
    report("onMatchData");
}
