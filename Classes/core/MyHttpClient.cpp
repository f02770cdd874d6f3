// The client of the ranking server and the song database's upload and push-registration addresses.
#include "MyHttpClient.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "AppContext.h"
#include "ListDocument.h"
#include "MyExtAPIs.h"
#include "MyHttpClientDelegate.h"
#include "MyUserDataUtils.h"
#include "ServiceHosts.h"
#include "SongItem.h"
#include "stage/HttpClient.h"
#include "stage/UserDefault.h"
#include "stage/Utf8.h"

namespace {

using myextapis::MyExtAPIs;

// Fetches light points and the ranking, uploads songs and registers for push messages, all through
// one pattern. A request method checks the network, its busy flags and the address, raises its
// flag and passes the request to send(). When the response comes, send() lowers the flag and then
// either reports the failure code or runs the matching parser, which checks the JSON, updates the
// members and notifies the delegate. Light and ranking requests share requestInFlight, so a
// running ranking request also holds back the light points. Statistics are read from the settings
// in init() and go back through saveSettingsData().
constexpr int kVersion = 206;                 // the app version the servers know
constexpr double kLightsFreshSeconds = 3600;  // light points younger than this are not asked again
constexpr double kRankingFreshSeconds = 600;  // a ranking younger than this is not asked again for 0
constexpr int kMaxRegisterAttempts = 3;       // push registrations per run
constexpr const char* kLightTag = "tag_light_info";
constexpr const char* kRegisterTag = "tag_send_reigster_id";
constexpr const char* kBoundary = "----melvarin----";
constexpr const char* kKeyStatTime = "key333";
constexpr const char* kKeyStatCount = "key222";
constexpr const char* kKeyRegistered = "key1000";
constexpr const char* kKeyRegisterId = "key1002";

// The host's clock in seconds; a double, as a float counts a clock from the epoch in steps of 128 s.
double now() {
    return AppContext::getCurrentTimeFloatEx();
}

bool isWithin(double then, double seconds) {
    // The distance counts in both directions, so a time slightly ahead of a clock that was set
    // back is still fresh. The limit itself is excluded: with 3600, an age of 3599 s passes and
    // 3600 s does not.
    return std::fabs(now() - then) < seconds;
}

// The answer's JSON object; discarded for no body, a text the reader rejects or another kind of value.
nlohmann::json parseAnswer(const char* body, size_t length) {
    if (!body || length == 0) return nlohmann::json(nlohmann::json::value_t::discarded);
    // The last argument turns exceptions off, so broken text comes back as a discarded value that
    // callers test for.
    nlohmann::json answer = nlohmann::json::parse(body, body + length, nullptr, false);
    return answer.is_object() ? answer : nlohmann::json(nlohmann::json::value_t::discarded);
}

// The "info" array of an answer element when it holds at least `count` values.
const nlohmann::json* infoOf(const nlohmann::json& element, size_t count) {
    if (!element.is_object()) return nullptr;
    auto info = element.find("info");
    // The pointer leads into `element` and is valid only while the parsed answer lives. The size
    // check here is what lets callers index below `count` without further tests.
    return info != element.end() && info->is_array() && info->size() >= count ? &*info : nullptr;
}

double numberAt(const nlohmann::json& array, size_t index) {
    // The index must be in range and the value a number: const indexing is unchecked, and get
    // throws for other kinds.
    return array[index].get<double>();
}

// The number at `index` as a float; false when it is no number or no finite float holds it.
bool floatAt(const nlohmann::json& array, size_t index, float& value) {
    if (!array[index].is_number()) return false;
    double number = numberAt(array, index);
    // The range is tested before the cast, because converting a double beyond float's range is
    // undefined. A value such as 1e300 is refused and `value` keeps its old content.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return false;
    value = static_cast<float>(number);
    return true;
}

// The answer's "result" number; false when it has none.
bool resultOf(const nlohmann::json& answer, int& result) {
    if (!answer.is_object() || !answer.contains("result") || !answer["result"].is_number()) return false;
    result = jsonInt(answer, "result", 0);
    return true;
}

// One form part of a text field, up to and including its value's line end.
std::string fieldPart(const char* name, const std::string& value) {
    return std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name +
           "\"\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n" + value + "\r\n";
}

std::string boundaryLine() {
    return std::string("--") + kBoundary + "\r\n";
}

// The whole upload form for the file's bytes and the text fields in their order.
std::string uploadForm(const std::vector<uint8_t>& file,
                       const std::vector<std::pair<const char*, std::string>>& fields) {
    std::string body = boundaryLine();
    body += "Content-Disposition: form-data; name=\"uploadedfile\";filename=\"uploadtesting.mid\"\r\n\r\n";
    body.append(file.begin(), file.end());
    body += "\r\n" + boundaryLine();
    for (const auto& [name, value] : fields) MyHttpClient::addFiledtoPost(body, name, value);
    // The last field is added without addFiledtoPost, since the line after it must be the closing
    // boundary with "--" at its end, which finishes the form.
    body += fieldPart("ddd", "device_id") + "--" + kBoundary + "--\r\n";
    return body;
}

}  // namespace

MyHttpClient* MyHttpClient::create() {
    return stage::createAutoreleased<MyHttpClient>();
}

bool MyHttpClient::init() {
    readSettingsData();
    return true;
}

void MyHttpClient::clearDelegate(MyHttpClientDelegate* receiver) {
    // A receiver that is no longer the current one is ignored, so its late goodbye does not cut
    // off its successor.
    if (delegate == receiver) delegate = nullptr;
}

void MyHttpClient::notifyDelegate(int code, int value) {
    if (delegate) delegate->onMyHttpEvent(code, value);
}

std::string MyHttpClient::rankingAddress(const char* page) {
    int language = AppContext::sharedContext()->language;
    bool chinese = language == 1 || language == 2;
    // The address ends in "?", so callers append the first parameter without "&". For "statinfo",
    // languages 1 and 2 give "/login/statinfo.php?" and the others "/login/statinfo_gl.php?".
    return ServiceHosts::rankingServer() + "/login/" + page + (chinese ? ".php?" : "_gl.php?");
}

void MyHttpClient::send(stage::HttpRequest* request, std::function<void()> settle, int failCode,
                        Parser parse) {
    // `settle` and `parse` are kept by value because the callback runs after the method that
    // started the request may have returned.
    request->setResponseCallback(
        this, [this, settle, failCode, parse](stage::HttpClient*, stage::HttpResponse* response) {
            // The busy flags are lowered before any notification, so a delegate may start the next
            // request from inside its event; the other way round, that request would be refused as
            // busy.
            settle();
            if (!response->isSucceed()) {
                notifyDelegate(failCode, 0);
                return;
            }
            const std::vector<char>& body = response->getResponseData();
            (this->*parse)(body.data(), body.size());
        });
    stage::HttpClient::shared()->send(request);
}

stage::HttpRequest* MyHttpClient::newLightLineRequest(const std::string& url) {
    // No light request starts while one of this line is out, and the points count as stale.
    lastLightRequestTime = now();
    lightsReceived = false;
    requestInFlight = true;
    stage::HttpRequest* request = stage::HttpRequest::create();
    request->setUrl(url);
    request->setTag(kLightTag);
    return request;
}

// Returns 1 when a request was started and 0 otherwise. A 0 for no network, a running request or
// fresh points comes without an event, while a missing host also notifies the delegate of the
// failure.
int MyHttpClient::retrieveLightInfo(bool onceOnly) {
    if (!MyExtAPIs::isNetworkAvailable()) return 0;
    if ((onceOnly && !firstLightRequest) || requestInFlight) return 0;
    if (lightsReceived && isWithin(lastLightRequestTime, kLightsFreshSeconds)) return 0;
    // The fixed text takes 33 characters, the optional part 10 and five ints at most 11 each, 98
    // in all, so the query fits. A longer format needs this sum again.
    char query[160];
    std::snprintf(query, sizeof query, "ttt=%d&ddd=%d%s&version=%d&remove=%d&appid=%d", statCount,
                  AppContext::getPlatformCode(), isWithin(statTime, kLightsFreshSeconds) ? "&onlyget=1" : "",
                  kVersion, static_cast<int>(lrand48() % 10), AppContext::sharedContext()->appId);
    std::string url = rankingAddress("statinfo") + query;
    if (!ServiceHosts::hasHost(url)) {
        notifyDelegate(kHttpLightsFailed, 0);
        return 0;
    }
    // Cleared after the host check, so an attempt that failed for lack of a host does not use up
    // the `onceOnly` request.
    firstLightRequest = false;
    stage::HttpRequest* request = newLightLineRequest(url);
    send(
        request, [this] { requestInFlight = false; }, kHttpLightsFailed, &MyHttpClient::parseLightInfo);
    return 1;
}

void MyHttpClient::parseLightInfo(const char* body, size_t length) {
    nlohmann::json answer = parseAnswer(body, length);
    if (answer.is_discarded()) {
        notifyDelegate(kHttpLightsFailed, 0);
        return;
    }
    // Reset after the answer has proved readable, so a failed answer leaves the earlier points in
    // place.
    lightCount = 0;
    auto stat = answer.find("stat");
    if (stat != answer.end() && stat->is_array()) {
        for (const nlohmann::json& element : *stat) {
            // The count stops the loop before the index can pass kMaxLightPoints. Skipped elements
            // take no slot, so the stored points stay contiguous.
            if (lightCount == kMaxLightPoints) break;
            const nlohmann::json* info = infoOf(element, 3);
            float longitude = 0, latitude = 0;
            // An element like {"info":[12, 116.4, 39.9]} becomes longitude 116.4, latitude 39.9
            // and count 12. The coordinates go to locals first, so a bad element leaves no
            // half-filled point.
            if (!info || !(*info)[0].is_number() || !floatAt(*info, 1, longitude) ||
                !floatAt(*info, 2, latitude))
                continue;
            LightPoint_& point = lightPoints[lightCount++];
            point.longitude = longitude;
            point.latitude = latitude;
            point.weight = 1.0f;
            point.count = jsonIntAt(*info, 0, 0);
        }
    }
    auto publisher = answer.find("pubid");
    if (publisher != answer.end() && publisher->is_string())
        AppContext::sharedContext()->setAdsPublishId(publisher->get<std::string>());
    // With no usable point `lightsReceived` stays false, as newLightLineRequest left it, so the
    // next call asks again instead of waiting an hour.
    if (lightCount > 0) {
        lightsReceived = true;
        lastLightRequestTime = now();
    }
    // Any readable answer counts, even one without points. For the next hour requests then carry
    // "&onlyget=1", and the raised count goes out as "ttt".
    statTime = now();
    statCount += 1;
    statChanged = true;
    notifyDelegate(kHttpLightsReceived, 0);
}

int MyHttpClient::fillLightPointsInfo(LightPoint_* points, int max) const {
    // The count returned is the smaller of the stored points and `max`; entries beyond it are left
    // untouched.
    if (!points || max <= 0) return 0;
    int count = std::min(lightCount, max);
    std::copy_n(lightPoints, count, points);
    return count;
}

int MyHttpClient::sendMyScoreAndGetRanking(int score) {
    if (!MyExtAPIs::isNetworkAvailable() || rankingBusy) return 0;
    // Freshness holds back just a score of 0, which asks for the list alone; any other score is
    // sent even when the ranking is seconds old.
    if (rankingReceived && isWithin(lastRankingTime, kRankingFreshSeconds) && score == 0) return 0;
    AppContext* context = AppContext::sharedContext();
    char head[64];
    std::snprintf(head, sizeof head, "score=%d&ddd=%d", score, AppContext::getPlatformCode());
    char tail[64];
    std::snprintf(tail, sizeof tail, "&version=%d&appid=%d", kVersion, context->appId);
    std::string url = rankingAddress("getranking") + head +
                      "&username=" + MyExtAPIs::URLEncode(context->getUserName()) +
                      "&userid=" + MyExtAPIs::URLEncode(context->getDeviceId()) + tail;
    if (!ServiceHosts::hasHost(url)) {
        notifyDelegate(kHttpRankingFailed, 0);
        return 0;
    }
    rankingBusy = true;
    // The next light request fetches the points again.
    stage::HttpRequest* request = newLightLineRequest(url);
    send(
        request,
        [this] {
            // Both flags were raised for this request, so both must fall here; one left up would
            // block its kind of request from then on.
            requestInFlight = false;
            rankingBusy = false;
        },
        kHttpRankingFailed, &MyHttpClient::parseRankingList);
    return 1;
}

void MyHttpClient::parseRankingList(const char* body, size_t length) {
    nlohmann::json answer = parseAnswer(body, length);
    if (answer.is_discarded()) {
        notifyDelegate(kHttpRankingFailed, 0);
        return;
    }
    rankingList.clear();
    auto ranking = answer.find("ranking");
    if (ranking != answer.end() && ranking->is_array()) {
        for (const nlohmann::json& element : *ranking) {
            const nlohmann::json* info = infoOf(element, 4);
            // All four types are checked before an item is created, so a malformed entry is
            // skipped and the rest of the list is kept.
            if (!info || !(*info)[0].is_string() || !(*info)[1].is_string() || !(*info)[2].is_string() ||
                !(*info)[3].is_number())
                continue;
            RankingListItem* item = RankingListItem::create();
            item->name = jsonTextAt(*info, 0);
            // The order is crossed: index 2 of the answer fills firstInfo and index 1 fills
            // secondInfo.
            item->firstInfo = jsonTextAt(*info, 2);
            item->secondInfo = jsonTextAt(*info, 1);
            item->score = jsonIntAt(*info, 3, 0);
            rankingList.add(item);
        }
    }
    // An empty list does not renew the freshness time, though the delegate is still told that the
    // ranking arrived.
    if (!rankingList.empty()) {
        rankingReceived = true;
        lastRankingTime = now();
    }
    notifyDelegate(kHttpRankingReceived, 0);
}

void MyHttpClient::addFiledtoPost(std::string& body, const char* name, const std::string& value) {
    body += fieldPart(name, value) + boundaryLine();
}

int MyHttpClient::uploadSong(const std::string& url, SongItem* song, const char* name,
                             bool chooseMelodyLater) {
    if (!song || !MyExtAPIs::isNetworkAvailable() || uploadBusy) return 0;
    if (!ServiceHosts::hasHost(url)) {
        notifyDelegate(kHttpUploadFailed, 0);
        return 0;
    }
    std::vector<uint8_t> file;
    // An unreadable or empty song file ends the upload with 0 and no event, so the caller has to
    // look at the return value.
    if (AppContext::readSongFile(song->getLocalPath(), file) == 0) return 0;
    AppContext* context = AppContext::sharedContext();
    // A typed name counts from a length of 3; a shorter or null one falls back to the song's own
    // title.
    bool typed = name && stage::Utf8::length(name) > 2;
    std::string body =
        uploadForm(file, {{"songName", MyExtAPIs::URLEncode(typed ? name : song->title)},
                          {"artist", MyExtAPIs::URLEncode(song->artist)},
                          {"melody", std::to_string(chooseMelodyLater ? 98 : song->melodyCode)},
                          {"language", context->getLanguageExt()},
                          {"blowStyle", std::to_string(song->blowStyle)},
                          {"verifyStatus", std::to_string(chooseMelodyLater ? 10 : song->status)}});
    // Raised after the file was read and the form built, so the early returns above cannot leave
    // the upload marked as busy.
    uploadBusy = true;
    stage::HttpRequest* request = stage::HttpRequest::create();
    request->setUrl(url);
    request->setRequestType(stage::HttpRequestType::Post);
    request->setHeaders({std::string("Content-Type: multipart/form-data;boundary=") + kBoundary});
    // The size is passed along because the form holds raw file bytes, which may include zeros that
    // would end a C string.
    request->setRequestData(body.data(), body.size());
    send(
        request, [this] { uploadBusy = false; }, kHttpUploadFailed,
        &MyHttpClient::parseRequestUploadSongResult);
    return 1;
}

void MyHttpClient::parseRequestUploadSongResult(const char* body, size_t length) {
    // The failure value tells the cases apart: 0 for an empty answer, 1 for one without a readable
    // result, otherwise the server's own non-zero result.
    if (!body || length == 0) {
        notifyDelegate(kHttpUploadFailed, 0);
        return;
    }
    int result = 0;
    if (!resultOf(parseAnswer(body, length), result)) {
        notifyDelegate(kHttpUploadFailed, 1);
        return;
    }
    if (result == 0)
        notifyDelegate(kHttpUploadAccepted, 0);
    else
        notifyDelegate(kHttpUploadFailed, result);
}

void MyHttpClient::sendGcmRegisterIdEx() {
    stage::UserDefault* store = stage::UserDefault::shared();
    if (registerAttempts >= kMaxRegisterAttempts || store->getBoolForKey(kKeyRegistered, false)) return;
    std::string id = store->getStringForKey(kKeyRegisterId, "");
    if (id.empty()) {
        // With no stored id there is nothing to register, so the attempts are used up at once and
        // later calls return at the first test.
        registerAttempts = kMaxRegisterAttempts;
        return;
    }
    if (!MyExtAPIs::isNetworkAvailable() || registerBusy) return;
    std::string url = ServiceHosts::bandDatabaseRoot() + "gcm_request_process.php?action=addUser";
    if (!ServiceHosts::hasHost(url)) {
        notifyDelegate(kHttpRegisterNoAnswer, 0);
        return;
    }
    // Counted when the request goes out, whatever its outcome. Calls stopped by the network, a
    // running request or a missing host cost no attempt.
    registerAttempts += 1;
    registerBusy = true;
    std::string body = "registerId=" + MyExtAPIs::URLEncode(id);
    stage::HttpRequest* request = stage::HttpRequest::create();
    request->setUrl(url);
    request->setRequestType(stage::HttpRequestType::Post);
    request->setTag(kRegisterTag);
    request->setRequestData(body.data(), body.size());
    send(
        request, [this] { registerBusy = false; }, kHttpRegisterNoAnswer,
        &MyHttpClient::parseRequestSendRegisterResult);
}

void MyHttpClient::parseRequestSendRegisterResult(const char* body, size_t length) {
    if (!body || length == 0) {
        notifyDelegate(kHttpRegisterNoAnswer, 0);
        return;
    }
    int result = 0;
    if (!resultOf(parseAnswer(body, length), result) || result != 0) {
        notifyDelegate(kHttpRankingFailed, 0);
        return;
    }
    // Written without a save of its own: the next settings change saves it.
    stage::UserDefault::shared()->setBoolForKey(kKeyRegistered, true);
    notifyDelegate(kHttpRankingReceived, 0);
}

void MyHttpClient::saveSettingsData() {
    // Without a new light answer the stored values are still current, so nothing is written.
    if (!statChanged) return;
    stage::UserDefault* store = stage::UserDefault::shared();
    store->setDoubleForKey(kKeyStatTime, statTime);
    store->setIntegerForKey(kKeyStatCount, statCount);
    MyUserDataUtils::saveSettingsToFile();
}

void MyHttpClient::readSettingsData() {
    stage::UserDefault* store = stage::UserDefault::shared();
    // Missing keys give 0 for both, the state of a first run.
    statTime = store->getDoubleForKey(kKeyStatTime, 0);
    statCount = store->getIntegerForKey(kKeyStatCount, 0);
}
