// One entry of the song catalogue: a song, an album or a special row, with its download and
// statistics requests.
#pragma once

#include <string>

#include "DeferredSongEvent.h"
#include "stage/Ref.h"

namespace stage {
class HttpResponse;
}

class OnlineSongDelegate;

// Kind of entry (`SongItem::source`).
enum SongSource {
    kSourceSpecial = 0,     // special row or album entry
    kSourcePlayList = 1,    // song of a shipped play list
    kSourceDemo = 2,        // demo song appended from an extra list, never saved
    kSourceStored = 3,      // song of a stored list
    kSourceOnline = 4,      // online song
    kSourceOnlineAlbum = 5  // online album or shared-MIDI entry
};

// Song lock (`SongItem::lock`).
enum SongLock { kLockOpen = 0, kLockDue = 1, kLockLocked = 2 };

class SongItem : public stage::Ref {
public:
    std::string title;           // title (an album's name)
    std::string artist;          // artist (an album's description)
    int extraValue = 0;          // carried in stored lists, written as 0
    int melodyCode = 0;          // melody code of the song
    int status = 0;              // verification status on the server; 20 for play-list songs
    int lock = kLockOpen;        // SongLock, set by the list's lock rule
    int instrument = 0;          // instrument id of the song
    int blowStyle = 1;           // 1 when the song suits the blown instruments
    int source = kSourceOnline;  // SongSource
    int action = 0;              // special rows: 2 header, 1 "More...", 3 the user's MIDI entry
    int stageIndex = 0;          // album x 100 + index for locked songs; an album entry's index
    int mistakeAllowance = 3;    // the run's life for this song
    int listSongCount = 0;       // songs in the list that holds the song
    std::string localPath;       // where the song file is (asset or writable directory)

    // A new entry, autoreleased.
    static SongItem* create();
    bool init();

    // Server id of the song, or id of a stored entry.
    void setSongId(const std::string& id) { songId = id; }
    const std::string& getSongId() const { return songId; }
    // Server root of the song's requests (ends in "/").
    void setBaseHttpUrl(const std::string& url) { baseUrl = url; }
    const std::string& getBaseHttpUrl() const { return baseUrl; }
    // Receiver of the song's events; not owned.
    void setOnlineSongDelegate(OnlineSongDelegate* receiver) { events.setReceiver(receiver); }
    // Forgets the receiver if it is still `receiver` (a screen going away calls it).
    void clearOnlineSongDelegate(OnlineSongDelegate* receiver) { events.clearReceiver(receiver); }
    OnlineSongDelegate* getOnlineSongDelegate() const { return events.getReceiver(); }

    // Where the song's file comes from on the server.
    std::string getHttpUrl() const;
    // Where the song's file is; for songs with a server id, derived from the id under the writable
    // directory, and empty when the id is refused.
    const std::string& getLocalPath();
    // True for local entries; an online one once its file can be opened.
    bool isReady();
    // Fetches the song file into the writable directory; 0 when a request went out, else 1.
    int downloadSong();
    // True while the download or a status or melody request is under way.
    bool isRequestRunning() const { return downloading || requestBusy; }
    // Asks the server to set the song's status; 0 when sent, 1 when skipped.
    int setVerifyStatus(int newStatus);
    // Asks the server to set the song's melody channel; 0 when sent, 1 when skipped.
    int setChannel(int channel);
    // Counts a like of `id` on the server (no answer handling).
    void sendLikeInfo(const std::string& id);
    // Counts a download of `id` on the server (no answer handling).
    void sendDownloadInfo(const std::string& id);
    // Flute (131) three times in ten for a blown song, else the piano.
    void setToFreeInstrument();
    // Hands `event` to the receiver 0.1 s later; a newer event replaces a waiting one.
    void notifyDelegate(int event, int value) { events.post(event, value); }

    // Whether `path` is relative and made of plain segments ending in a name with a 4-character
    // extension: no "." or "..", no empty segment, no backslash or control character.
    static bool isSafeRelativePath(const std::string& path);

private:
    SongItem();
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    void onDownloadCompleted(stage::HttpResponse* response);
    // Packs the downloaded bytes to the local path; false when nothing was written.
    bool saveDownloadSong(const char* data, size_t length);
    // The statistics request with `query` after the song id.
    std::string statUrl(const std::string& id, const std::string& query) const;
    // A status or melody request; its answer reports doneEvent or failEvent.
    int sendSetting(const std::string& query, int doneEvent, int failEvent);

    std::string songId;        // id on the server or of a stored entry
    bool downloading = false;  // a download is under way
    bool requestBusy = false;  // a status or melody request is under way
    int requestedStatus = 0;   // status sent with the pending status request
    DeferredSongEvent events;  // the receiver and the event waiting for it
    std::string baseUrl;       // server root of the song's requests
};
