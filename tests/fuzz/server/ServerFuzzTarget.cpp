// Fuzz entry of the server answers: the bytes as a song list page (from the server and as a stored
// list), light points, a ranking, an upload and a register answer, and a keyword list.
#include <cstdint>

#include "FuzzWorld.h"
#include "MyHttpClient.h"
#include "SongList.h"
#include "SongSearchKeyWordList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzworld::World::shared();
    const char* body = reinterpret_cast<const char*>(data);
    for (bool fromServer : {true, false}) SongList::create()->parseHttpSongList(body, size, fromServer);
    MyHttpClient* client = MyHttpClient::create();
    client->parseLightInfo(body, size);
    client->parseRankingList(body, size);
    client->parseRequestUploadSongResult(body, size);
    client->parseRequestSendRegisterResult(body, size);
    SongSearchKeyWordList::create()->parseKeyWordList(body, size);
    fuzzworld::World::settle();
    return 0;
}
