// Where the online services live: build-time defaults that the environment may override.
#pragma once

#include <string>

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
};
