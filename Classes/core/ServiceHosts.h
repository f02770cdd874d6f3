// Where the online services live (build-time defaults that the environment may override) and how a
// plain request to them goes out.
#pragma once

#include <functional>
#include <string>

namespace stage {
class HttpResponse;
class Ref;
}  // namespace stage

class ServiceHosts {
public:
    ServiceHosts() = delete;

    // The ranking server as "http://host[:port]": MELVARIN_RANKING_URL from the environment, else the
    // build's default; "http://" without a host when neither is set, which no request accepts.
    static std::string rankingServer();
    // The song-database server, likewise from MELVARIN_SONGDB_URL.
    static std::string songDatabaseServer();
    // The band database: the song-database server + "/piano/band_db/".
    static std::string bandDatabaseRoot();
    // The user song database: the song-database server + "/piano/user_song_db/".
    static std::string userSongDatabaseRoot();
    // Whether `url` is an http or https address that names a host, so a request may go out.
    static bool hasHost(const std::string& url);
    // Whether a request to `url` may go out now: the device is online and the address names a host.
    static bool canRequest(const std::string& url);
    // Sends a GET of `url` tagged `tag`; `answer` (may be empty) runs with the response on the main
    // loop, and `target` (may be null) stays alive until then.
    static void get(const std::string& url, const std::string& tag, stage::Ref* target,
                    std::function<void(stage::HttpResponse*)> answer);
};
