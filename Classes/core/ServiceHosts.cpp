// Where the online services live (build-time defaults that the environment may override) and how a
// plain request to them goes out.
#include "ServiceHosts.h"

#include <cstdlib>

#include "MyExtAPIs.h"
#include "stage/HttpClient.h"

namespace {

// The server named by the environment variable, else by the build; without scheme or trailing "/".
std::string configured(const char* variable, const char* builtIn) {
    const char* fromEnvironment = std::getenv(variable);
    // A variable that is set but empty counts as not set.
    std::string server = fromEnvironment && *fromEnvironment ? fromEnvironment : builtIn;
    while (!server.empty() && server.back() == '/') server.pop_back();
    if (server.find("://") == std::string::npos) server = "http://" + server;
    return server;
}

}  // namespace

// The environment is read on every call and nothing is cached; a caller that keeps the result
// keeps the server of that moment.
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

bool ServiceHosts::canRequest(const std::string& url) {
    return myextapis::MyExtAPIs::isNetworkAvailable() && hasHost(url);
}

// Sends without checking the address or the network, so callers ask canRequest first.
void ServiceHosts::get(const std::string& url, const std::string& tag, stage::Ref* target,
                       std::function<void(stage::HttpResponse*)> answer) {
    stage::HttpRequest* request = stage::HttpRequest::create();
    request->setUrl(url);
    request->setTag(tag);
    // An empty function would throw when called, so no callback is set for it and target is not
    // passed on.
    if (answer)
        request->setResponseCallback(
            target, [answer](stage::HttpClient*, stage::HttpResponse* response) { answer(response); });
    stage::HttpClient::shared()->send(request);
}
