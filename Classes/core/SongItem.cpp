// One entry of the song catalogue: a song, an album or a special row, with its download and
// statistics requests.
#include "SongItem.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AppContext.h"
#include "MyExtAPIs.h"
#include "OnlineSongDelegate.h"
#include "ServiceHosts.h"
#include "stage/FileUtils.h"
#include "stage/HttpResponse.h"

namespace {

using myextapis::MyExtAPIs;

constexpr float kEventDelay = 0.1f;         // seconds before a song's event reaches its receiver
constexpr const char* kServerMark = "../";  // an id outside the server's "songs/" folder starts so

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The id without the server's leading mark.
std::string withoutServerMark(const std::string& id) {
    // The 3 is the length of kServerMark and has to change with it.
    return startsWith(id, kServerMark) ? id.substr(3) : id;
}

// Percent-encodes what may not stand in a URL path as it is, so an id cannot add a query.
std::string encodePath(const std::string& path) {
    // Works byte by byte and keeps "/", so folders survive: "a b/c?.mid" becomes "a%20b/c%3F.mid",
    // and a UTF-8 letter becomes several escapes.
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned: a negative char would give a negative index into hex.
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

// A downloaded song also counts the download on the server when its event goes out.
SongItem::SongItem()
    : events(this, kEventDelay, [this](int event) {
          if (event == kSongDownloaded) sendDownloadInfo(songId);
      }) {}

SongItem* SongItem::create() {
    return stage::createAutoreleased<SongItem>();
}

bool SongItem::init() {
    instrument = AppContext::getDefaultInstrument();
    // The server root is fixed when the item is created, so a later change of the environment does
    // not reach existing items.
    baseUrl = ServiceHosts::bandDatabaseRoot();
    return true;
}

// Decides whether an id may become a file name below the writable folder. "rock/song1.mid" passes,
// while "a//b.mid", "a/../b.mid" and "a/" fail on an empty or dotted segment.
bool SongItem::isSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F || c == '\\') return false;
    size_t start = 0;
    for (;;) {
        size_t end = path.find('/', start);
        std::string segment = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The last name: a stem and a dot with three letters or digits, which ".sht" replaces.
    std::string name = path.substr(start);
    // Five characters are the minimum because the stem may not be empty: "a.mid" passes, ".mid"
    // does not. getLocalPath relies on this when it cuts four characters.
    if (name.size() < 5 || name[name.size() - 4] != '.') return false;
    for (size_t i = name.size() - 3; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// Builds one of three forms. An album id goes into a query and is encoded as a value; a song id is
// a path, so its slashes stay. "../x/y.mid" leads to "x/y.mid" directly under the root, and
// "x/y.mid" to "songs/x/y.mid".
std::string SongItem::getHttpUrl() const {
    if (source == kSourceOnlineAlbum)
        return baseUrl + "getAlbum.php?album=" + MyExtAPIs::URLEncode(songId) + "&" +
               AppContext::sharedContext()->getHttpAppendInfo();
    if (startsWith(songId, kServerMark)) return baseUrl + encodePath(songId.substr(3));
    return baseUrl + "songs/" + encodePath(songId);
}

// Works the path out again from songId on each call and returns a reference to the member, so a
// later call can change what a caller holds. Special rows, online albums and items without an id
// keep the path they were given. An id that fails the check gives an empty path.
const std::string& SongItem::getLocalPath() {
    if (songId.empty() || source == kSourceSpecial || source == kSourceOnlineAlbum) return localPath;
    std::string name = withoutServerMark(songId);
    if (!isSafeRelativePath(name)) {
        localPath.clear();
        return localPath;
    }
    // Only the first "/" goes, as the stored lists of earlier versions expect.
    size_t slash = name.find('/');
    if (slash != std::string::npos) name.erase(slash, 1);
    // With the first slash gone and the extension swapped, "../rock/live/song.mid" ends up as
    // "rocklive/song.sht" in the writable folder.
    localPath = stage::FileUtils::shared()->getWritablePath() + name.substr(0, name.size() - 4) + ".sht";
    return localPath;
}

// Only online sources need a file. The test is whether it opens, not what it contains, which is
// why a failed save has to remove its remains.
bool SongItem::isReady() {
    if (source != kSourceOnline && source != kSourceOnlineAlbum) return true;
    const std::string& path = getLocalPath();
    if (path.empty()) return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// Answers 0 only when a request went out. An answer of 1 comes without an event when the song is
// ready or already on its way, and with a failure event otherwise.
int SongItem::downloadSong() {
    if (isReady() || downloading) return 1;
    // Checked before the request, so nothing is fetched that has nowhere to be stored.
    if (getLocalPath().empty()) {
        notifyDelegate(kSongDownloadFailed, 0);
        return 1;
    }
    std::string url = getHttpUrl();
    if (!ServiceHosts::canRequest(url)) {
        notifyDelegate(kSongDownloadFailed, 1);
        return 1;
    }
    downloading = true;
    // Passing the item as target keeps it alive until the answer, which the captured pointer
    // depends on.
    ServiceHosts::get(url, songId, this,
                      [this](stage::HttpResponse* response) { onDownloadCompleted(response); });
    return 0;
}

void SongItem::onDownloadCompleted(stage::HttpResponse* response) {
    // Cleared before any outcome is handled, so a failed song can be requested again.
    downloading = false;
    if (!response->isSucceed()) {
        notifyDelegate(kSongDownloadFailed, 0);
        return;
    }
    const std::vector<char>& body = response->getResponseData();
    if (saveDownloadSong(body.data(), body.size())) {
        notifyDelegate(kSongDownloaded, 0);
        return;
    }
    // Part of a file may have been written, and isReady would take it for a finished song.
    std::remove(getLocalPath().c_str());
    notifyDelegate(kSongDownloadFailed, 0);
}

bool SongItem::saveDownloadSong(const char* data, size_t length) {
    const std::string& path = getLocalPath();
    return !path.empty() && AppContext::packAndSaveDataToFile(data, length, path) == 1;
}

// The query already begins with songFile, so whatever is appended must start with "&".
std::string SongItem::statUrl(const std::string& id, const std::string& query) const {
    return baseUrl + "song_stat_ex.php?songFile=" + MyExtAPIs::URLEncode(id) + query;
}

// Lets one setting request run at a time for each item. An answer of 1 means that nothing was
// sent, and no event follows.
int SongItem::sendSetting(const std::string& query, int doneEvent, int failEvent) {
    std::string url = statUrl(songId, query);
    if (requestBusy || !ServiceHosts::canRequest(url)) return 1;
    requestBusy = true;
    ServiceHosts::get(url, songId, this, [this, doneEvent, failEvent](stage::HttpResponse* response) {
        requestBusy = false;
        bool done = response->isSucceed();
        // The status changes only once the server has accepted it; after a failure the old value
        // stands.
        if (done && doneEvent == kSongStatusSet) status = requestedStatus;
        notifyDelegate(done ? doneEvent : failEvent, 0);
    });
    return 0;
}

int SongItem::setVerifyStatus(int newStatus) {
    // sendSetting checks this too, but only after requestedStatus is overwritten. Without the
    // early return, asking for 2 while 1 is under way would store 2 when the answer for 1 arrives.
    if (requestBusy) return 1;
    requestedStatus = newStatus;
    // The server's numbers are one higher than the item's: status 0 is sent as 1. setChannel
    // shifts its value the same way.
    return sendSetting("&setStatus=" + std::to_string(newStatus + 1), kSongStatusSet, kSongStatusFailed);
}

int SongItem::setChannel(int channel) {
    return sendSetting("&setMelody=" + std::to_string(channel + 1), kSongChannelSet, kSongChannelFailed);
}

// Nobody waits for the answer, so there is no callback or target, and requestBusy is neither
// checked nor set. The count can go out while a setting is still running.
void SongItem::sendLikeInfo(const std::string& id) {
    std::string url = statUrl(id, "&like=1");
    if (ServiceHosts::canRequest(url)) ServiceHosts::get(url, id, nullptr, nullptr);
}

void SongItem::sendDownloadInfo(const std::string& id) {
    std::string url = statUrl(id, "&download=1");
    if (ServiceHosts::canRequest(url)) ServiceHosts::get(url, id, nullptr, nullptr);
}

void SongItem::setToFreeInstrument() {
    // The remainder is 0 to 9 and three of those values pass, so with blowStyle about three calls
    // in ten give 131 and the rest 0. Without blowStyle no random number is drawn and the result
    // is 0.
    instrument = blowStyle && lrand48() % 10 < 3 ? 131 : 0;
}
