// The receiver of the song catalogue's events: songs, song lists and the keyword list.
#pragma once

// Song event codes (`songEventNotify`'s event and what its value means).
enum SongEventCode {
    kSongListLoaded = 1,           // list loaded
    kSongListFailed = 2,           // list loading failed
    kSongDownloaded = 3,           // song file downloaded and saved
    kSongDownloadFailed = 4,       // download failed (value 1: no network; 0: request failed or not saved)
    kKeywordsReady = 5,            // keywords ready
    kKeywordsFailed = 6,           // keywords failed
    kSongChannelSet = 7,           // melody channel set on the server
    kSongChannelFailed = 8,        // setting the melody channel failed
    kSongStatusSet = 9,            // status set on the server
    kSongStatusFailed = 10,        // setting the status failed
    kSongListRequestStarted = 11,  // list server request started
};

class OnlineSongDelegate {
public:
    // One event of a song or list the receiver registered with.
    virtual void songEventNotify(int event, int value) = 0;

protected:
    // Receivers are never deleted through this interface.
    ~OnlineSongDelegate() = default;
};
