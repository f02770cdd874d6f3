// Where the online services live: build-time defaults that the environment may override.
#include "ServiceHosts.h"

#include <cstdlib>

namespace {

// The server named by the environment variable, else by the build; without scheme or trailing "/".
std::string configured(const char* variable, const char* builtIn) {
    const char* fromEnvironment = std::getenv(variable);
    std::string server = fromEnvironment && *fromEnvironment ? fromEnvironment : builtIn;
    while (!server.empty() && server.back() == '/') server.pop_back();
    if (server.find("://") == std::string::npos) server = "http://" + server;
    return server;
}

}  // namespace

std::string ServiceHosts::rankingServer() {
    return configured("MELVARIN_RANKING_URL", MELVARIN_RANKING_URL);
}

std::string ServiceHosts::songDatabaseServer() {
    return configured("MELVARIN_SONGDB_URL", MELVARIN_SONGDB_URL);
}

std::string ServiceHosts::bandDatabaseRoot() {
    return songDatabaseServer() + "/piano/band_db/";
}

std::string ServiceHosts::userSongDatabaseRoot() {
    return songDatabaseServer() + "/piano/user_song_db/";
}

bool ServiceHosts::hasHost(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        std::string prefix = scheme;
        if (url.compare(0, prefix.size(), prefix) != 0) continue;
        return url.size() > prefix.size() && url.find_first_of("/?#", prefix.size()) != prefix.size();
    }
    return false;
}
