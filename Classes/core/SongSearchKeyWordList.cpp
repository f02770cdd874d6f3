// The suggested search keywords, fetched once from the song-database server.
#include "SongSearchKeyWordList.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "ListDocument.h"
#include "OnlineSongDelegate.h"
#include "ServiceHosts.h"
#include "stage/HttpClient.h"
#include "stage/HttpResponse.h"

namespace {

// Fetches the keyword document once and keeps its words. A request runs from downloadKeyWordList
// through onKeywordsCompleted to parseKeyWordList, and its outcome reaches the receiver as a
// delayed event. Two flags steer this: `requesting` blocks a second request while one is under
// way, and `ready` blocks any further one after success. A failure leaves `ready` unset, so the
// download can be tried again.
constexpr float kEventDelay = 0.1f;        // seconds before an event reaches the receiver
constexpr size_t kSkippedBytes = 4;        // the server's bytes before the document
constexpr size_t kMaxDocument = 33554432;  // longest keyword document accepted (32 MiB)

}  // namespace

SongSearchKeyWordList::SongSearchKeyWordList() : events(this, kEventDelay) {}

SongSearchKeyWordList* SongSearchKeyWordList::create() {
    return stage::createAutoreleased<SongSearchKeyWordList>();
}

std::string SongSearchKeyWordList::getHttpUrl(const std::string& root) {
    return root + "word_list_ex.php?listStyle=0&jsonFormat=1&language=cn";
}

int SongSearchKeyWordList::downloadKeyWordList() {
    // No event is posted in this case, so a caller that gets 1 should look at isReady rather than
    // wait for one.
    if (ready || requesting) return 1;
    std::string url = getHttpUrl(ServiceHosts::bandDatabaseRoot());
    // An address that may not be requested also returns 1, but here the receiver does get the
    // failure event.
    if (!ServiceHosts::canRequest(url)) {
        notifyDelegate(kKeywordsFailed, 0);
        return 1;
    }
    // Set before the request is handed over, so a completion arriving during that call could not
    // be overwritten by it.
    requesting = true;
    // The callback uses a bare `this`; the same pointer goes along as an argument and is what
    // reset passes to cancel.
    ServiceHosts::get(url, "", this,
                      [this](stage::HttpResponse* response) { onKeywordsCompleted(response); });
    return 0;
}

void SongSearchKeyWordList::onKeywordsCompleted(stage::HttpResponse* response) {
    // Cleared before the outcome is examined, so a failed request does not block the next attempt.
    requesting = false;
    if (!response->isSucceed()) {
        notifyDelegate(kKeywordsFailed, 0);
        return;
    }
    const std::vector<char>& body = response->getResponseData();
    parseKeyWordList(body.data(), body.size());
}

// The short-answer test runs before the subtraction, which would wrap around for fewer than 4
// bytes. An answer of exactly 4 bytes is refused; one of 5 leaves a single byte to parse.
void SongSearchKeyWordList::parseKeyWordList(const char* body, size_t length) {
    // The answer must hold more than the bytes the server puts before the document.
    if (!body || length <= kSkippedBytes || length - kSkippedBytes > kMaxDocument) {
        notifyDelegate(kKeywordsFailed, 0);
        return;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and is refused below.
    nlohmann::json document = nlohmann::json::parse(body + kSkippedBytes, body + length, nullptr, false);
    if (!document.is_object()) {
        notifyDelegate(kKeywordsFailed, 0);
        return;
    }
    // Emptied only once the document is accepted, so a refused answer leaves the earlier keywords
    // in place.
    keywords.clear();
    auto songs = document.find("songs");
    if (songs != document.end() && songs->is_array()) {
        for (const nlohmann::json& element : *songs) {
            // An entry looks like ["word", 12]. One of another shape is skipped by itself, and
            // extra elements are ignored.
            if (!element.is_array() || element.size() < 2 || !element[0].is_string() ||
                !element[1].is_number())
                continue;
            KeyWordItem* item = KeyWordItem::create();
            item->word = jsonTextAt(element, 0);
            item->number = jsonIntAt(element, 1, 0);
            keywords.add(item);
        }
    }
    // Reached even when "songs" is missing or empty: the list is then ready with no keywords.
    ready = true;
    notifyDelegate(kKeywordsReady, 0);
}

void SongSearchKeyWordList::reset() {
    if (requesting) stage::HttpClient::shared()->cancel(this);
    ready = false;
    // The receiver has to be set again before the next download if its events are to be heard.
    events.setReceiver(nullptr);
    requesting = false;
    keywords.clear();
}
