// The client of the ranking server and the song database's upload and push-registration addresses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "RankingListItem.h"
#include "stage/Ref.h"
#include "stage/RefArray.h"

namespace stage {
class HttpRequest;
}

class MyHttpClientDelegate;
class SongItem;

// One light point of the globe: where the game is played and how often.
struct LightPoint_ {
    float longitude;  // degrees east
    float latitude;   // degrees north
    float weight;     // always 1
    int32_t count;    // plays counted there
};
static_assert(sizeof(LightPoint_) == 16, "a light point is 16 bytes");

class MyHttpClient : public stage::Ref {
public:
    static constexpr int kMaxLightPoints = 120;  // most light points held

    // A new client with the light statistics read from the settings, autoreleased.
    static MyHttpClient* create();
    bool init();

    // The one receiver of the answers; not owned.
    void setDelegate(MyHttpClientDelegate* receiver) { delegate = receiver; }
    // Forgets the receiver if it is still `receiver`; every screen calls it as it goes away.
    void clearDelegate(MyHttpClientDelegate* receiver);
    MyHttpClientDelegate* getDelegate() const { return delegate; }

    // Asks for the light points unless they are fresh or on their way (with `onceOnly`, only the
    // first time); 1 when a request went out.
    int retrieveLightInfo(bool onceOnly);
    // Copies up to `max` light points into `points`; answers how many.
    int fillLightPointsInfo(LightPoint_* points, int max) const;
    int getLightCount() const { return lightCount; }
    // Whether points arrived since the last light or score request.
    bool isLightsReceived() const { return lightsReceived; }
    // Sends the total score and asks for the ranking; 1 when a request went out.
    int sendMyScoreAndGetRanking(int score);
    const stage::RefArray<RankingListItem>& getRankingList() const { return rankingList; }
    bool isRankingBusy() const { return rankingBusy; }
    bool isRankingReceived() const { return rankingReceived; }
    // Uploads the song's file to `url` as a form, under `name` when it is longer than 2 characters
    // (else the title); `chooseMelodyLater` leaves the melody to the server. 1 when sent.
    int uploadSong(const std::string& url, SongItem* song, const char* name, bool chooseMelodyLater);
    bool isUploadBusy() const { return uploadBusy; }
    // Registers the stored push registration id, at most three times and until it was accepted.
    void sendGcmRegisterIdEx();
    // Stores the light statistics when they changed and saves the settings copy.
    void saveSettingsData();
    // Reads the light statistics from the settings.
    void readSettingsData();
    // Appends one text field of the upload form.
    static void addFiledtoPost(std::string& body, const char* name, const std::string& value);
    // Tells the receiver, if any, at once.
    void notifyDelegate(int code, int value);

    // Answer handling of each request; each reports its code.
    void parseLightInfo(const char* body, size_t length);
    void parseRankingList(const char* body, size_t length);
    void parseRequestUploadSongResult(const char* body, size_t length);
    void parseRequestSendRegisterResult(const char* body, size_t length);

private:
    MyHttpClient() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    using Parser = void (MyHttpClient::*)(const char* body, size_t length);
    // Sends `request`; its answer runs `settle`, then reports `failCode` for a failed transfer or
    // hands the body to `parse`. The client stays alive until then.
    void send(stage::HttpRequest* request, std::function<void()> settle, int failCode, Parser parse);
    // A GET of the light-point and ranking line, marked as out.
    stage::HttpRequest* newLightLineRequest(const std::string& url);
    // The ranking server's address of `page` for the current language.
    static std::string rankingAddress(const char* page);

    MyHttpClientDelegate* delegate = nullptr;       // the one receiver; not owned
    bool lightsReceived = false;                    // points arrived since the last light or score request
    LightPoint_ lightPoints[kMaxLightPoints] = {};  // the light points held
    int lightCount = 0;                             // how many are held
    bool requestInFlight = false;                   // a light or score request is under way
    double lastLightRequestTime = 0;                // host clock seconds of the last light or score request
    double statTime = 0;                            // host clock seconds of the last answered light request
    int statCount = 0;                              // answered light requests
    bool statChanged = false;                       // statTime or statCount changed since the client was made
    double lastRankingTime = 0;                     // host clock seconds of the last received ranking
    stage::RefArray<RankingListItem> rankingList;   // the last ranking received
    bool rankingBusy = false;                       // a score request is under way
    bool rankingReceived = false;                   // a ranking arrived
    bool registerBusy = false;                      // a push registration is under way
    int registerAttempts = 0;                       // push registrations sent
    bool uploadBusy = false;                        // an upload is under way
    bool firstLightRequest = true;                  // a once-only light request may still run
};
